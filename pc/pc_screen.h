#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "console.h"
#include "screen_drawing.h"
#include "screen_model.h"

namespace pc {

// The PC's 80 x 25 text screen and keyboard on a Console, with the BIOS video services and the DOS
// console calls a program uses. The ScreenModel always holds the picture. In terminal mode the
// terminal is drawn from the model; in stream mode the output is the byte stream: text as written,
// a clear of the whole screen as a form feed, and nothing for partial clears, cursor moves or
// scrolls.
class PcScreen {
  public:
    explicit PcScreen(Console& console);
    ~PcScreen();
    PcScreen(const PcScreen&) = delete;
    PcScreen& operator=(const PcScreen&) = delete;

    const ScreenModel& model() const { return model_; }
    bool terminalMode() const { return console_.mode() == ConsoleMode::Terminal; }

    // Program text ("\n" is a line end: CR LF on the screen, one LF in stream mode).
    void write(std::string_view text);
    // Text the user gave (a file name): shown as the bytes it is, not as code page 437 glyphs.
    void writeGiven(std::string_view text);
    // Direct console output of typed keys: bytes as they are (BS, BEL and CR act as the teletype
    // does).
    void echo(std::string_view bytes);
    void echo(char c) { echo(std::string_view(&c, 1)); }

    void clearWindow(int top, int left, int bottom, int right);
    void setCursor(int row, int column);
    void scrollUpOne(int top, int left, int bottom, int right);
    void scrollDownOne(int top, int left, int bottom, int right);

    // The next key (PC codes), after everything written is shown; nothing at the end of input.
    // While it waits, a terminal that changes its size, or comes back from a stop, is drawn anew.
    std::optional<std::uint8_t> readKey();
    // The key-waiting test. Never true in stream mode.
    bool keyWaiting();
    // Shows everything written so far (draws the terminal, or hands the stream on).
    void show();

    // Rows and columns of the terminal (80 x 25 in stream mode, where the screen is only a model).
    void terminalSize(int& rows, int& columns) const;
    // False where the screen is only a model: stream mode, or a terminal that cannot place its
    // cursor (TERM=dumb), which gets the stream's output.
    bool drawsTerminal() const { return drawing_ != nullptr; }

    // Around another program: the terminal handed over in the state the program found it, and taken
    // back afterwards with that program's text left standing and the cursor where that program
    // left it (the bottom row when the terminal does not say).
    void handOver();
    void takeBack();

  private:
    void onScreenEvent(ScreenEvent event);

    Console& console_;
    ScreenModel model_;
    std::unique_ptr<ScreenDrawing> drawing_;
    std::chrono::steady_clock::time_point lastShown_{};
};

}  // namespace pc
