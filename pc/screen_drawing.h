#pragma once

#include <array>
#include <cstdint>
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
    std::string clearToEndOfLine;                                   // el
};

// The first model row a terminal of `terminalRows` rows shows: the window always holds the
// cursor's row, and starts at row 0 whenever that is enough (24 rows: rows 1-24 while the cursor
// is on row 24, rows 0-23 otherwise).
int windowTop(int cursorRow, int terminalRows);

// Where the screen goes on after another program left the terminal's cursor on `terminalRow` of a
// terminal of `terminalRows` rows: the model row for the cursor, and how many lines the terminal
// must scroll up first so that the model's window shows that row where the cursor is (the other
// program's text ran below the screen's 25 rows).
struct PlaceAfterProgram {
    int modelRow;
    int scrollLines;
};
PlaceAfterProgram placeAfterProgram(int terminalRow, int terminalRows);

// Brings a terminal from what it shows to what a ScreenModel holds, drawing only what changed. It
// keeps its own copy of what the terminal shows; scrolls of the model become terminal scrolls where
// the terminal can scroll a band of rows, so a scrolling command loop sends one line per line. A
// terminal of fewer than 25 rows shows the window of the model that holds the cursor; one of fewer
// than 80 columns shows the columns that fit.
class ScreenDrawing {
  public:
    explicit ScreenDrawing(TerminalStrings strings);

    // The bytes to send for the model's picture and cursor on a terminal of the given size.
    std::string update(ScreenModel& model, int terminalRows, int terminalColumns);
    // The terminal's contents are unknown (another program wrote on it): text stays standing until
    // the model writes over it, the next clear really clears, and the model's cursor row is taken
    // to be where the terminal's cursor is.
    void assumeUnknown(const ScreenModel& model, int terminalRows);
    // The next update draws everything afresh (after a stop, the shell wrote on the terminal).
    void forget() { known_ = false; }

  private:
    // A terminal cell as last drawn: a code page 437 byte, or one of these.
    static constexpr std::uint16_t Unknown = 0x100;
    struct ShownRow {
        std::array<std::uint16_t, ScreenModel::Columns> cells;
        bool shifted;  // drawn with given UTF-8 text: the terminal's columns are not the model's
    };

    void scrollTerminal(std::string& out, int top, int bottom, int lines, int rows);
    void drawRow(std::string& out, const ScreenModel& model, int modelRow, int row, int columns);

    TerminalStrings strings_;
    std::array<ShownRow, ScreenModel::Rows> shown_{};
    bool known_ = false;
    bool someUnknown_ = false;
    int lastRows_ = 0;
    int lastColumns_ = 0;
    int lastTop_ = 0;
};

}  // namespace pc
