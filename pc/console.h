#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "byte_io.h"
#include "terminal.h"

namespace pc {

enum class ConsoleMode { Terminal, Stream };

// What happened to the terminal while the program waited: it came back from a stop (the shell has
// written over the screen), or it changed its size.
enum class ScreenEvent { Continued, Resized };

// The PC console of a program: text out, PC key codes in.
//
// Stream mode (scripts, pipes, tests): every input byte is one key code, LF and CR LF are Enter
// (0DH), no key is ever "waiting", a screen clear is a form feed and output is passed on byte for
// byte. Terminal mode: keys are decoded from the terminal's sequences into PC codes (00H + scan
// code for extended keys) and a screen clear uses the terminal's own capability.
//
// Output is gathered and handed on before every key read, on flush() and at the end.
//
// In terminal mode the keyboard is taken when a key is first needed, and again after a stop or a
// started program. While it waits for a key, the console redraws the screen after a stop (by
// default by writing again what was written since the last clear; a screen keeper such as PcScreen
// draws from its model instead) and tells the keeper of size changes.
class Console {
  public:
    Console(ByteSource& in, ByteSink& out);                             // stream mode
    Console(ByteSource& in, ByteSink& out, TerminalSession& terminal);  // terminal mode
    ~Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    ConsoleMode mode() const {
        return terminal_ != nullptr ? ConsoleMode::Terminal : ConsoleMode::Stream;
    }
    TerminalSession* terminal() { return terminal_; }

    void write(std::string_view text);
    void write(char c) { write(std::string_view(&c, 1)); }
    void flush();
    // Writes and hands the text on at once (progress marks, direct console output).
    void writeNow(std::string_view text) {
        write(text);
        flush();
    }
    void clearScreen();

    // The next key code, waiting for it; nothing at the end of input. A hang-up or another
    // terminating signal throws ProgramExit.
    std::optional<std::uint8_t> readKey();
    // Waits for one key press: one code, an extended key's 00H and scan code together, or in
    // terminal mode any complete keystroke, even one the PC has no code for. False at the end of
    // input.
    bool readKeyPress();
    // Waits for the key that turns a page (the loader's help pages). Nobody sees the page when the
    // output goes into a pipe or file while the keys come from a terminal: then nothing is waited
    // for. False at the end of input.
    bool waitForPageTurn();
    // Where the terminal's cursor stands (0-based row and column), asked of the terminal; nothing
    // when it does not answer within a short time, or in stream mode. Keys that arrive meanwhile
    // are kept.
    std::optional<std::pair<int, int>> askCursorPosition();
    // The key-waiting test: true only when a key can be read at once. Never in stream mode.
    bool keyWaiting();

    // Who redraws the terminal on a ScreenEvent; empty: the console itself.
    void setScreenKeeper(std::function<void(ScreenEvent)> keeper);
    // Stream mode with the keys typed at a terminal whose user cannot see the output.
    void setOutputUnseen() { outputUnseen_ = true; }

  private:
    void prepareKeyboard();
    void handleScreenEvents();
    void waitForTerminalInput();
    bool readKeystroke(std::vector<std::uint8_t>& codes);
    void keepForRedraw(std::string_view text);
    void redrawFromLog();

    ByteSource& in_;
    ByteSink& out_;
    TerminalSession* terminal_ = nullptr;
    std::string pending_;
    std::deque<std::uint8_t> keys_;
    KeyDecoder decoder_;
    bool lastWasCarriageReturn_ = false;
    std::function<void(ScreenEvent)> keeper_;
    std::string sinceClear_;  // terminal mode without a keeper: the text a redraw writes again
    bool outputUnseen_ = false;
};

// The console on standard input and output, in terminal mode when both are terminals.
class StandardConsole {
  public:
    StandardConsole();
    Console& console() { return *console_; }

  private:
    FdSource in_{0};
    FdSink out_{1};
    std::unique_ptr<TerminalSession> terminal_;
    std::unique_ptr<Console> console_;
};

}  // namespace pc
