#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "byte_io.h"
#include "terminal.h"

namespace pc {

enum class ConsoleMode { Terminal, Stream };

// The PC console of a program: text out, PC key codes in.
//
// Stream mode (scripts, pipes, tests): every input byte is one key code, LF and CR LF are Enter
// (0DH), no key is ever "waiting", a screen clear is a form feed and output is passed on byte for
// byte. Terminal mode: keys are decoded from the terminal's sequences into PC codes (00H + scan
// code for extended keys) and a screen clear uses the terminal's own capability.
//
// Output is gathered and handed on before every key read, on flush() and at the end.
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

    // The next key code, waiting for it; nothing at the end of input (or a hung-up terminal).
    std::optional<std::uint8_t> readKey();
    // The key-waiting test: true only when a key can be read at once. Never in stream mode.
    bool keyWaiting();
    // Waits at most timeoutMs (or until a signal arrives) for a key after handing the output on;
    // true when readKey can go on at once. Always true in stream mode, where reading is the wait.
    bool waitForKey(int timeoutMs);

  private:
    ByteSource& in_;
    ByteSink& out_;
    TerminalSession* terminal_ = nullptr;
    std::string pending_;
    std::deque<std::uint8_t> keys_;
    bool lastWasCarriageReturn_ = false;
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
