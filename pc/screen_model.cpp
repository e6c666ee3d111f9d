/*
 * Keeps the 80 x 25 text screen as bytes, with a mark on each cell for user-given bytes, and
 * collects what changed until the drawing takes it. put acts as a teletype: CR, LF, BS and BEL
 * act, every other byte lands at the cursor, and a full row wraps to the next with a line feed.
 * Rows are reached through order_, so a full-width scroll rotates row indices instead of copying
 * cells, and it is recorded for the drawing to replay as a terminal scroll. Clears, bells and
 * scrolls pile up in changes_ until takeChanges hands them over and starts afresh.
 */
#include "screen_model.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace pc {
namespace {
constexpr std::uint8_t Blank = ' ';
// Beyond this many distinct scroll records the list is dropped and begun again; the drawing then
// finds the moved rows by difference.
constexpr std::size_t MaxRememberedScrolls = 32;

// The bytes the teletype acts on instead of showing them.
constexpr bool isControl(std::uint8_t c) {
    return c == '\r' || c == '\n' || c == '\b' || c == '\a';
}

// False when none of eight bytes can be one of them (all lie below 0EH): a whole word of text is
// passed over at once.
bool anyControlIn(const char* eight) {
    constexpr std::uint64_t Ones = 0x0101010101010101ull;
    std::uint64_t word;
    std::memcpy(&word, eight, sizeof word);
    // Subtracting 0x0E from every byte sets the high bit of each byte below 0x0E whose own high
    // bit was clear; a borrow can mark a neighbour as well, but a true result only stops the fast
    // loop, and the byte loop then decides exactly.
    return ((word - Ones * 0x0E) & ~word & Ones * 0x80) != 0;
}
}  // namespace

ScreenModel::ScreenModel() {
    for (int r = 0; r < Rows; ++r) {
        storage_[r].fill(Blank);
        // order_ starts as the identity: logical row r lives in storage row r.
        order_[r] = static_cast<std::uint8_t>(r);
    }
}

std::string_view ScreenModel::rowText(int row) const {
    const Row& cells = line(row);
    std::size_t length = Columns;
    while (length > 0 && cells[length - 1] == Blank) --length;
    // Trailing blanks are left off, so a blank row gives an empty view.
    return {reinterpret_cast<const char*>(cells.data()), length};
}

void ScreenModel::put(std::string_view bytes, bool newlineIsCrLf, bool given) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        auto c = static_cast<std::uint8_t>(bytes[i]);
        switch (c) {
            case '\r':
                cursorColumn_ = 0;
                ++i;
                continue;
            case '\n':
                if (newlineIsCrLf) cursorColumn_ = 0;
                lineFeed();
                ++i;
                continue;
            case '\b':
                if (cursorColumn_ > 0) --cursorColumn_;
                ++i;
                continue;
            case '\a':
                ++changes_.bells;
                ++i;
                continue;
            default:
                break;
        }
        // A run of shown characters goes in with one copy per row, and its given marks with one
        // mask: dumps write millions of them.
        const std::size_t runEnd =
            std::min(bytes.size(), i + static_cast<std::size_t>(Columns - cursorColumn_));
        // The run ends at the row's end so that each copy stays in one row: at column 78, "abc"
        // puts "ab", wraps, then puts "c" at column 0 of the next row.
        std::size_t run = i;
        while (runEnd - run >= 8 && !anyControlIn(bytes.data() + run)) run += 8;
        while (run < runEnd && !isControl(static_cast<std::uint8_t>(bytes[run]))) ++run;
        const auto length = static_cast<int>(run - i);
        std::memcpy(line(cursorRow_).data() + cursorColumn_, bytes.data() + i,
                    static_cast<std::size_t>(length));
        // A mask of `length` bits from the cursor: length 3 at column 5 sets bits 5 to 7. Length
        // is at least 1, since the byte at i is no control and the cursor column stays below
        // Columns.
        const std::bitset<Columns> cells = (~std::bitset<Columns>() >> (Columns - length))
                                           << static_cast<std::size_t>(cursorColumn_);
        if (given)
            givenLine(cursorRow_) |= cells;
        else
            givenLine(cursorRow_) &= ~cells;
        cursorColumn_ += length;
        i = run;
        // Reaching the end wraps at once, so cursorColumn_ never equals Columns between calls.
        if (cursorColumn_ == Columns) {
            cursorColumn_ = 0;
            lineFeed();
        }
    }
}

void ScreenModel::lineFeed() {
    if (cursorRow_ < Rows - 1) {
        ++cursorRow_;
    } else {
        scroll(0, 0, Rows - 1, Columns - 1, 1);
    }
}

void ScreenModel::clearWindow(int top, int left, int bottom, int right) {
    top = std::max(top, 0);
    left = std::max(left, 0);
    bottom = std::min(bottom, Rows - 1);
    right = std::min(right, Columns - 1);
    for (int r = top; r <= bottom; ++r) {
        std::fill(line(r).begin() + left, line(r).begin() + right + 1, Blank);
        for (int c = left; c <= right; ++c) givenLine(r)[static_cast<std::size_t>(c)] = false;
    }
    // A window that clamps to nothing is no clear, so it cannot force a real clear over unknown
    // text in the drawing.
    if (top <= bottom && left <= right) changes_.cleared = true;
}

void ScreenModel::setCursor(int row, int column) {
    cursorRow_ = std::clamp(row, 0, Rows - 1);
    cursorColumn_ = std::clamp(column, 0, Columns - 1);
}

void ScreenModel::scroll(int top, int left, int bottom, int right, int lines) {
    top = std::max(top, 0);
    left = std::max(left, 0);
    bottom = std::min(bottom, Rows - 1);
    right = std::min(right, Columns - 1);
    if (top > bottom || left > right) return;
    if (left == 0 && right == Columns - 1) {
        // Whole rows: move the row pointers round and blank the row that comes in.
        auto first = order_.begin() + top;
        auto last = order_.begin() + bottom + 1;
        if (lines > 0) {
            // The top row's storage goes round to the bottom and is blanked there; the rows below
            // it each move up one index.
            std::rotate(first, first + 1, last);
            line(bottom).fill(Blank);
            givenLine(bottom).reset();
        } else {
            std::rotate(first, last - 1, last);
            line(top).fill(Blank);
            givenLine(top).reset();
        }
        noteScroll(top, bottom, lines);
        return;
    }
    // A band narrower than the screen is copied cell by cell and not recorded as a scroll; the
    // drawing finds those cells by difference.
    auto copyPart = [&](int from, int to) {
        std::copy(line(from).begin() + left, line(from).begin() + right + 1,
                  line(to).begin() + left);
        for (int c = left; c <= right; ++c) {
            auto k = static_cast<std::size_t>(c);
            givenLine(to)[k] = givenLine(from)[k];
        }
    };
    auto blankPart = [&](int row) {
        std::fill(line(row).begin() + left, line(row).begin() + right + 1, Blank);
        for (int c = left; c <= right; ++c) givenLine(row)[static_cast<std::size_t>(c)] = false;
    };
    if (lines > 0) {
        for (int r = top; r < bottom; ++r) copyPart(r + 1, r);
        blankPart(bottom);
    } else {
        for (int r = bottom; r > top; --r) copyPart(r - 1, r);
        blankPart(top);
    }
}

void ScreenModel::noteScroll(int top, int bottom, int lines) {
    auto& scrolls = changes_.scrolls;
    if (!scrolls.empty()) {
        Scroll& last = scrolls.back();
        if (last.top == top && last.bottom == bottom && (last.lines > 0) == (lines > 0)) {
            // Beyond the band's height a scroll shows nothing of the old picture: redraw instead.
            if (std::abs(last.lines + lines) <= bottom - top)
                last.lines += lines;
            else
                scrolls.clear();
            return;
        }
    }
    if (scrolls.size() >= MaxRememberedScrolls) scrolls.clear();
    scrolls.push_back({top, bottom, lines});
}

ScreenModel::Changes ScreenModel::takeChanges() {
    Changes taken = std::move(changes_);
    // Resetting after the move leaves changes_ empty, so each change goes to one update only.
    changes_ = Changes{};
    return taken;
}

}  // namespace pc
