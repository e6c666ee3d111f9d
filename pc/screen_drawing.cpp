#include "screen_drawing.h"

#include <algorithm>
#include <cstdlib>

#include "cp437.h"

namespace pc {
namespace {

// Unchanged cells between two changes that are cheaper to send again than a new cursor address.
constexpr int GapWorthRepositioning = 6;

bool isGivenHighByte(const ScreenModel& model, int row, int column) {
    return model.given(row, column) && model.cell(row, column) >= 0x80;
}

// A byte of a UTF-8 sequence after its first: it takes no column of its own on the terminal.
bool isGivenContinuation(const ScreenModel& model, int row, int column) {
    return model.given(row, column) && (model.cell(row, column) & 0xC0) == 0x80;
}

}  // namespace

int windowTop(int cursorRow, int terminalRows) {
    if (terminalRows <= 0 || cursorRow < terminalRows) return 0;
    return cursorRow - terminalRows + 1;
}

ScreenDrawing::ScreenDrawing(TerminalStrings strings) : strings_(std::move(strings)) {}

void ScreenDrawing::assumeUnknown(const ScreenModel& model, int terminalRows) {
    for (auto& row : shown_) {
        row.cells.fill(Unknown);
        row.shifted = false;
    }
    known_ = true;
    someUnknown_ = true;
    lastTop_ = windowTop(model.cursorRow(), std::min(terminalRows, ScreenModel::Rows));
}

PlaceAfterProgram placeAfterProgram(int terminalRow, int terminalRows) {
    const int modelRow = std::min(terminalRow, ScreenModel::Rows - 1);
    const int shownAt = modelRow - windowTop(modelRow, std::min(terminalRows, ScreenModel::Rows));
    return {modelRow, std::max(terminalRow - shownAt, 0)};
}

std::string ScreenDrawing::update(ScreenModel& model, int terminalRows, int terminalColumns) {
    std::string out;
    ScreenModel::Changes changes = model.takeChanges();
    if (terminalRows != lastRows_ || terminalColumns != lastColumns_) known_ = false;
    lastRows_ = terminalRows;
    lastColumns_ = terminalColumns;
    const int rows = std::min(terminalRows, ScreenModel::Rows);
    const int columns = std::min(terminalColumns, ScreenModel::Columns);
    const int top = windowTop(model.cursorRow(), rows);

    // Over text of unknown origin a clear must really clear.
    if (changes.cleared && someUnknown_) known_ = false;
    if (!known_) {
        someUnknown_ = false;
        out += strings_.clear;
        for (auto& row : shown_) {
            row.cells.fill(' ');
            row.shifted = false;
        }
        known_ = true;
    } else {
        for (const auto& scroll : changes.scrolls)
            scrollTerminal(out, scroll.top - lastTop_, scroll.bottom - lastTop_, scroll.lines,
                           rows);
        // The window follows the cursor: the whole terminal scrolls by the difference.
        if (top != lastTop_) scrollTerminal(out, 0, rows - 1, top - lastTop_, rows);
    }
    lastTop_ = top;

    for (int r = 0; r < rows; ++r) drawRow(out, model, top + r, r, columns);
    for (int i = 0; i < std::min(changes.bells, 3); ++i) out += '\a';
    if (rows > 0 && columns > 0 && strings_.cursorAddress) {
        int row = model.cursorRow();
        int column = std::min(model.cursorColumn(), columns - 1);
        if (shown_[row - top].shifted) {
            int continuation = 0;
            for (int c = 0; c < model.cursorColumn(); ++c)
                continuation += isGivenContinuation(model, row, c) ? 1 : 0;
            column = std::max(column - continuation, 0);
        }
        out += strings_.cursorAddress(row - top, column);
    }
    return out;
}

// Scrolls terminal rows top..bottom (clipped to the terminal) by `lines` (positive: up) when the
// terminal can scroll a band, and keeps the copy of what it shows in step. Otherwise nothing is
// sent: the rows are then redrawn where they differ.
void ScreenDrawing::scrollTerminal(std::string& out, int top, int bottom, int lines, int rows) {
    top = std::max(top, 0);
    bottom = std::min(bottom, rows - 1);
    const int height = bottom - top + 1;
    const int count = std::abs(lines);
    const std::string& step = lines > 0 ? strings_.scrollForward : strings_.scrollReverse;
    if (height <= 0 || count == 0 || count >= height || !strings_.scrollRegion ||
        !strings_.cursorAddress || step.empty())
        return;
    std::string region = strings_.scrollRegion(top, bottom);
    if (region.empty()) return;
    out += region;
    out += strings_.cursorAddress(lines > 0 ? bottom : top, 0);
    for (int i = 0; i < count; ++i) out += step;
    out += strings_.scrollRegion(0, lastRows_ - 1);

    auto& s = shown_;
    auto blank = [](ShownRow& row) {
        row.cells.fill(' ');
        row.shifted = false;
    };
    if (lines > 0) {
        std::rotate(s.begin() + top, s.begin() + top + count, s.begin() + bottom + 1);
        for (int r = bottom - count + 1; r <= bottom; ++r) blank(s[r]);
    } else {
        std::rotate(s.begin() + top, s.begin() + bottom + 1 - count, s.begin() + bottom + 1);
        for (int r = top; r < top + count; ++r) blank(s[r]);
    }
}

void ScreenDrawing::drawRow(std::string& out, const ScreenModel& model, int modelRow, int row,
                            int columns) {
    ShownRow& shown = shown_[row];
    // A cell whose terminal contents are unknown keeps them until the model puts text there.
    auto differs = [&](int c) {
        std::uint16_t was = shown.cells[c];
        std::uint8_t now = model.cell(modelRow, c);
        return was == Unknown ? now != ' ' : was != now;
    };

    bool givenUtf8 = false;
    for (int c = 0; c < columns && !givenUtf8; ++c) givenUtf8 = isGivenHighByte(model, modelRow, c);
    if (givenUtf8 || shown.shifted) {
        // Given bytes go out as they are, so the row's columns shift on the terminal: a change
        // anywhere redraws the whole row.
        bool changed = false;
        for (int c = 0; c < columns && !changed; ++c) changed = differs(c);
        if (!changed && shown.shifted == givenUtf8) return;
        out += strings_.cursorAddress(row, 0);
        int continuation = 0;
        for (int c = 0; c < columns; ++c) {
            std::uint8_t code = model.cell(modelRow, c);
            if (isGivenHighByte(model, modelRow, c))
                out += static_cast<char>(code);
            else
                out += cp437Glyph(code);
            continuation += isGivenContinuation(model, modelRow, c) ? 1 : 0;
            shown.cells[c] = code;
        }
        if (!strings_.clearToEndOfLine.empty())
            out += strings_.clearToEndOfLine;
        else
            out.append(static_cast<std::size_t>(continuation), ' ');
        shown.shifted = givenUtf8;
        return;
    }

    int c = 0;
    while (c < columns) {
        if (!differs(c)) {
            ++c;
            continue;
        }
        // A run of changes, carried over short stretches of unchanged cells.
        int end = c + 1;
        int lastChange = c;
        while (end < columns && end - lastChange <= GapWorthRepositioning) {
            if (differs(end)) lastChange = end;
            ++end;
        }
        out += strings_.cursorAddress(row, c);
        for (int k = c; k <= lastChange; ++k) {
            std::uint8_t code = model.cell(modelRow, k);
            out += cp437Glyph(code);
            shown.cells[k] = code;
        }
        c = lastChange + 1;
    }
}

}  // namespace pc
