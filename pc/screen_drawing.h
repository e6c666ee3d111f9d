#pragma once

#include <array>
#include <functional>
#include <string>

#include "screen_model.h"

namespace pc {

// What the drawing needs from the terminal, as terminfo gives it (empty where the terminal lacks
// it).
struct TerminalStrings {
    std::function<std::string(int row, int column)> cursorAddress;  // cup
    std::function<std::string(int top, int bottom)> scrollRegion;   // csr
    std::string scrollForward;                                      // ind
    std::string scrollReverse;                                      // ri
    std::string clear;                                              // clear
};

// Brings a terminal from what it shows to what a ScreenModel holds, drawing only what changed. It
// keeps its own copy of what the terminal shows; scrolls of the model become terminal scrolls where
// the terminal can scroll a band of rows, so a scrolling command loop sends one line per line.
class ScreenDrawing {
  public:
    explicit ScreenDrawing(TerminalStrings strings);

    // The bytes to send for the model's picture and cursor on a terminal of the given size (only
    // its top-left 80 x 25 cells are used; a smaller terminal shows what fits).
    std::string update(ScreenModel& model, int terminalRows, int terminalColumns);
    // The terminal shows exactly the model's cells now (taken back from another program that left
    // its text there: binedit writes on from there without wiping it).
    void assumeShown(const ScreenModel& model);

  private:
    void applyScroll(std::string& out, const ScreenModel::Scroll& scroll, int terminalRows);
    void drawRowChanges(std::string& out, const ScreenModel& model, int row, int columns);

    TerminalStrings strings_;
    std::array<std::array<std::uint8_t, ScreenModel::Columns>, ScreenModel::Rows> shown_{};
    bool known_ = false;
    int lastRows_ = 0;
    int lastColumns_ = 0;
};

// The UTF-8 text a terminal shows for a code page 437 screen byte.
std::string_view cp437Glyph(std::uint8_t code);

}  // namespace pc
