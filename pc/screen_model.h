#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string_view>
#include <vector>

namespace pc {

// The 80 x 25 PC text screen as the BIOS keeps it: one byte per cell (code page 437, attribute 07H
// throughout), the cursor, and the teletype output of the console. It only holds the picture; the
// terminal drawing reads it, and tests read it directly.
class ScreenModel {
  public:
    static constexpr int Rows = 25;
    static constexpr int Columns = 80;

    // A window scroll by `lines` (positive: up, negative: down) over a full-width band of rows,
    // remembered so that a terminal can scroll instead of redrawing the band.
    struct Scroll {
        int top;
        int bottom;
        int lines;
    };

    ScreenModel();

    std::uint8_t cell(int row, int column) const { return storage_[order_[row]][column]; }
    // True for a cell that holds a byte of text the user gave or typed (a file name, a command
    // line), which a terminal shows as the byte it is rather than as a code page 437 glyph.
    bool given(int row, int column) const { return given_[order_[row]][column]; }
    // The text of one row, trailing blanks removed.
    std::string_view rowText(int row) const;
    int cursorRow() const { return cursorRow_; }
    int cursorColumn() const { return cursorColumn_; }

    // Teletype output: CR to column 0, LF one row down (scrolling rows 0-24 up at the bottom), BS
    // one column left within the row, BEL only rings; every other byte is shown at the cursor,
    // which moves on and wraps to the next row after column 79.
    void teletype(std::string_view bytes) { put(bytes, false); }
    // Program text as DOS writes it to the screen: the same, with "\n" as CR LF.
    void writeText(std::string_view text) { put(text, true); }
    // Program text whose bytes the user gave: shown as those bytes, not as glyphs.
    void writeGivenText(std::string_view text) { put(text, true, true); }
    // Teletype output of keys the user typed.
    void echoTyped(std::string_view bytes) { put(bytes, false, true); }
    void clearWindow(int top, int left, int bottom, int right);
    void setCursor(int row, int column);
    // One line up or down inside the window, the freed line blank; the cursor stays.
    void scrollUpOne(int top, int left, int bottom, int right) {
        scroll(top, left, bottom, right, 1);
    }
    void scrollDownOne(int top, int left, int bottom, int right) {
        scroll(top, left, bottom, right, -1);
    }

    // What happened since the last takeChanges besides the cells themselves: full-width scrolls in
    // order (dropped when too many pile up; the cells say it all anyway), bells rung, and whether
    // any window was cleared.
    struct Changes {
        std::vector<Scroll> scrolls;
        int bells = 0;
        bool cleared = false;
    };
    Changes takeChanges();

  private:
    using Row = std::array<std::uint8_t, Columns>;
    void put(std::string_view bytes, bool newlineIsCrLf, bool given = false);
    void lineFeed();
    void scroll(int top, int left, int bottom, int right, int lines);
    void noteScroll(int top, int bottom, int lines);

    Row& line(int row) { return storage_[order_[row]]; }
    const Row& line(int row) const { return storage_[order_[row]]; }
    std::bitset<Columns>& givenLine(int row) { return given_[order_[row]]; }

    // Rows are reached through an order table so that a full-width scroll moves 25 indices, not
    // 2000 cells.
    std::array<Row, Rows> storage_{};
    std::array<std::bitset<Columns>, Rows> given_{};
    std::array<std::uint8_t, Rows> order_{};
    int cursorRow_ = 0;
    int cursorColumn_ = 0;
    Changes changes_;
};

}  // namespace pc
