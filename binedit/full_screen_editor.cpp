/*
 * Full-screen editing for E: 24 rows of 16-byte hex lines with the key help on row 24, and a
 * cursor over either the 32 hex digits or the 16 characters of a line. FullScreenEditor keeps the
 * window's top address, the cursor row and the cursor index; run reads keys and hands them to the
 * moving, scrolling and typing methods. Typed bytes go to the file at once, and the screen is
 * redrawn with drawPage or drawLine. A file error shows its message and leaves; ESC, Enter, Ctrl J
 * or the end of input return to the command prompt.
 */
#include "full_screen_editor.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "hex_line.h"
#include "pc/key_decoder.h"
#include "pc/screen_model.h"

namespace binedit {
namespace {

constexpr int DataRows = 24;
constexpr int LastDataRow = DataRows - 1;
constexpr int HelpRow = 24;
constexpr int LineBytes = 16;
// 384 bytes in the window; a page moves 320, so four lines of the old window stay in view.
constexpr std::int64_t WindowBytes = DataRows * LineBytes;
constexpr std::int64_t PageBytes = 20 * LineBytes;
// Indexes 0 to 31 are digits, two a byte with the high one first; 32 to 47 are the characters.
constexpr int LastDigit = 31;
constexpr int FirstCharacter = 32;
constexpr int LastCharacter = 47;

using pc::key::CtrlJ;
using pc::key::CtrlX;
using pc::key::Enter;
using pc::key::Escape;

constexpr const char* KeyHelp =
    "[ESC]: back to command prompt, [Ctrl X]: Toggle between BINARY and ASCII";

char shownCharacter(std::uint8_t byte) {
    return byte >= 0x20 && byte <= 0x7E ? static_cast<char>(byte) : '.';
}

// Upper case only; typeHexDigit turns lower-case letters into capitals first.
int hexDigitValue(std::uint8_t key) {
    if (key >= '0' && key <= '9') return key - '0';
    if (key >= 'A' && key <= 'F') return key - 'A' + 10;
    return -1;
}

// Reads `count` bytes at `address`; the bytes asked for lie inside the file, so a short read means
// the file went wrong under us and counts as a failure, as a refused position does.
bool readBytes(Session& session, std::int64_t address, std::uint8_t* bytes, std::size_t count) {
    std::size_t got = 0;
    // The bytes asked for lie inside the file, so a short read is a failure like a refused
    // position.
    if (session.file.readAt(address, bytes, count, got) && got == count) return true;
    session.screen.write(text::FileEditError);
    return false;
}

bool writeByte(Session& session, std::int64_t address, std::uint8_t byte) {
    if (session.file.writeAt(address, &byte, 1)) return true;
    session.screen.write(text::FileEditError);
    return false;
}

// The state of one call of editFile and its key loop.
class FullScreenEditor {
  public:
    FullScreenEditor(Session& session, std::int32_t start, std::int32_t fileLength)
        : session_(session),
          screen_(session.screen),
          fileLength(fileLength),
          top(start & ~std::int32_t{LineBytes - 1}),
          lastDigits(2 * (fileLength % LineBytes)) {}

    void run();

  private:
    bool asciiMode() const { return cursorIndex >= FirstCharacter; }
    std::int64_t lineAddress() const { return std::int64_t{top} + LineBytes * row; }
    // True when the bytes from top to the end fit the 384-byte window.
    bool endVisible() const { return fileLength - std::int64_t{top} <= WindowBytes; }

    int usableRows();
    // Each returns false when a file error ended the editor.
    bool extendedKey(std::uint8_t scanCode, int rows);
    bool left();
    bool right();
    bool scrollDown();
    bool scrollUp();
    bool typeHexDigit(std::uint8_t key);
    bool typeCharacter(std::uint8_t key);

    Session& session_;
    pc::PcScreen& screen_;
    const std::int32_t fileLength;
    std::int32_t top;
    int row = 0;
    int cursorIndex = 0;
    const int lastDigits;
    bool redrawPending = false;
};

void FullScreenEditor::run() {
    screen_.clearWindow(0, 0, HelpRow, pc::ScreenModel::Columns - 1);
    // drawPage fails only on a file error, which ends the editor before any key.
    if (!drawPage(session_, top, fileLength)) return;
    screen_.setCursor(HelpRow, 5);
    screen_.write(KeyHelp);
    for (;;) {
        const int rows = usableRows();
        screen_.setCursor(row, cursorColumnOf(cursorIndex));
        std::optional<std::uint8_t> key = screen_.readKey();
        // The blanking a page down asked for was done by usableRows above; it is for one key only.
        redrawPending = false;
        // The end of input leaves as ESC does.
        if (!key || *key == Escape || *key == Enter || *key == CtrlJ) {
            screen_.setCursor(HelpRow, 0);
            return;
        }
        bool going = true;
        if (*key == CtrlX) {
            // The mode changes and the cursor goes to the first digit or character of its line.
            cursorIndex = asciiMode() ? 0 : FirstCharacter;
        } else if (*key == 0) {
            std::optional<std::uint8_t> scanCode = screen_.readKey();
            if (!scanCode) {
                screen_.setCursor(HelpRow, 0);
                return;
            }
            going = extendedKey(*scanCode, rows);
        } else if (asciiMode()) {
            going = typeCharacter(*key);
        } else {
            going = typeHexDigit(*key);
        }
        if (!going) return;
    }
}

// The rows the cursor may use. With the end of the file in the window only the lines up to the
// last one that holds the cursor's position; the rows behind the end are blanked after a page down
// so nothing of the earlier page stays there.
int FullScreenEditor::usableRows() {
    if (!endVisible()) return DataRows;
    const std::int64_t remaining = fileLength - std::int64_t{top};
    // Example: length 105H, top F0H: remaining 15H gives one full line and 5 bytes in the last. A
    // digit index below 10 or a character below 5 can use 2 rows, any other position only 1.
    const int full = static_cast<int>(remaining / LineBytes);
    const int inLastLine = static_cast<int>(fileLength % LineBytes);
    const bool positionInShortLine =
        asciiMode() ? cursorIndex - FirstCharacter < inLastLine : cursorIndex < lastDigits;
    const int rows = full + (positionInShortLine ? 1 : 0);
    // The row is pulled up so the cursor never stands where no byte is.
    if (row >= rows) row = rows - 1;
    if (redrawPending) {
        const int lastColumn = pc::ScreenModel::Columns - 1;
        // Blanks the rows under the short line and the rest of that line behind its characters.
        if (full + 1 <= LastDataRow) screen_.clearWindow(full + 1, 0, LastDataRow, lastColumn);
        if (full <= LastDataRow)
            screen_.clearWindow(full, CharacterColumn + inLastLine, full, lastColumn);
    }
    return rows;
}

bool FullScreenEditor::extendedKey(std::uint8_t scanCode, int rows) {
    switch (scanCode) {
        case pc::scan::Home:
            row = 0;
            return true;
        case pc::scan::End:
            row = rows - 1;
            return true;
        case pc::scan::Up:
            if (row > 0) {
                --row;
                return true;
            }
            // Up on the top row scrolls back one line unless the window starts at address 0.
            return top == 0 || scrollDown();
        case pc::scan::Down:
            if (row < rows - 1) {
                ++row;
                return true;
            }
            // Down on the last usable row scrolls on only while the end is not in the window.
            return endVisible() || scrollUp();
        case pc::scan::Left:
            return left();
        case pc::scan::Right:
            return right();
        case pc::scan::PageUp:
            if (top == 0) return true;
            // Twenty lines back, never below address 0.
            top = static_cast<std::int32_t>(std::max<std::int64_t>(0, top - PageBytes));
            return drawPage(session_, top, fileLength);
        case pc::scan::PageDown:
            if (endVisible()) return true;
            // The end is not in view, so more than 384 bytes follow top and top + 320 still lies
            // inside the file.
            top = static_cast<std::int32_t>(top + PageBytes);
            if (!drawPage(session_, top, fileLength)) return false;
            redrawPending = true;
            return true;
        default:
            return true;
    }
}

bool FullScreenEditor::left() {
    const int first = asciiMode() ? FirstCharacter : 0;
    const int last = asciiMode() ? LastCharacter : LastDigit;
    if (cursorIndex > first) {
        --cursorIndex;
    } else if (row > 0) {
        cursorIndex = last;
        --row;
    } else if (top != 0) {
        if (!scrollDown()) return false;
        // Left from a line's first position wraps to the last position of the line above, in the
        // same mode.
        cursorIndex = last;
    }
    return true;
}

// Never onto a position behind the end of the file: from a high digit to its low digit always,
// further only when another byte follows.
bool FullScreenEditor::right() {
    // The byte the cursor would reach: from a high digit (even index) this is its own byte, so the
    // low digit is always reachable. Index 4 gives line + 2, index 5 gives line + 3.
    const std::int64_t next = asciiMode() ? lineAddress() + (cursorIndex - FirstCharacter) + 1
                                          : lineAddress() + (cursorIndex + 1) / 2;
    if (next >= fileLength) return true;
    const int first = asciiMode() ? FirstCharacter : 0;
    const int last = asciiMode() ? LastCharacter : LastDigit;
    if (cursorIndex < last) {
        ++cursorIndex;
    } else if (row < LastDataRow) {
        cursorIndex = first;
        ++row;
    } else {
        if (!scrollUp()) return false;
        cursorIndex = first;
    }
    return true;
}

// The data area moves; row 24 with the key help stays.
bool FullScreenEditor::scrollDown() {
    screen_.scrollDownOne(0, 0, LastDataRow, pc::ScreenModel::Columns - 1);
    // One line back: the new top line is drawn on row 0.
    top -= LineBytes;
    screen_.setCursor(0, 0);
    return drawLine(session_, top, fileLength);
}

bool FullScreenEditor::scrollUp() {
    screen_.scrollUpOne(0, 0, LastDataRow, pc::ScreenModel::Columns - 1);
    top += LineBytes;
    screen_.setCursor(row, 0);
    // It is called only with the cursor on row 23, where the newly uncovered line is drawn.
    return drawLine(session_, std::int64_t{top} + LastDataRow * LineBytes, fileLength);
}

bool FullScreenEditor::typeHexDigit(std::uint8_t key) {
    const std::int64_t address = lineAddress() + cursorIndex / 2;
    std::uint8_t byte = 0;
    // The byte is read first so the digit not typed is kept.
    if (!readBytes(session_, address, &byte, 1)) return false;
    if (key >= 'a' && key <= 'z') key = static_cast<std::uint8_t>(key - 'a' + 'A');
    const int digit = hexDigitValue(key);
    if (digit < 0) return true;
    screen_.echo(static_cast<char>(key));
    // With byte 3AH, a 7 typed as the high digit gives 7AH, as the low digit 37H.
    byte = cursorIndex % 2 == 0 ? static_cast<std::uint8_t>(digit << 4 | (byte & 0x0F))
                                : static_cast<std::uint8_t>((byte & 0xF0) | digit);
    if (!writeByte(session_, address, byte)) return false;
    // The character column shows the new byte as well.
    screen_.setCursor(row, CharacterColumn + cursorIndex / 2);
    screen_.write(std::string(1, shownCharacter(byte)));
    // The low digit of the file's last byte keeps the cursor.
    if (lineAddress() + (cursorIndex + 1) / 2 >= fileLength) return true;
    return right();
}

bool FullScreenEditor::typeCharacter(std::uint8_t key) {
    const int byteIndex = cursorIndex - FirstCharacter;
    const std::int64_t address = lineAddress() + byteIndex;
    if (!writeByte(session_, address, key)) return false;
    screen_.write(std::string(1, shownCharacter(key)));
    // The character was echoed at the cursor; then the byte's two digits are redrawn.
    screen_.setCursor(row, cursorColumnOf(2 * byteIndex));
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned>(key));
    screen_.write(digits);
    // The file's last byte keeps the cursor.
    if (address + 1 >= fileLength) return true;
    return right();
}

}  // namespace

int cursorColumnOf(int cursorIndex) {
    if (cursorIndex >= FirstCharacter) return CharacterColumn + cursorIndex - FirstCharacter;
    const int byte = cursorIndex / 2;
    // Three columns a byte, and the "--" between the eighth and the ninth.
    return 8 + 3 * byte + (byte >= 8 ? 2 : 0) + cursorIndex % 2;
}

bool drawPage(Session& session, std::int64_t address, std::int32_t fileLength) {
    session.screen.setCursor(0, 0);
    if (address < 0) {
        session.screen.write(text::FileEditError);
        return false;
    }
    // The whole page in one read and one write.
    const std::int64_t wanted = std::clamp<std::int64_t>(fileLength - address, 0, WindowBytes);
    std::uint8_t bytes[WindowBytes];
    if (!readBytes(session, address, bytes, static_cast<std::size_t>(wanted))) return false;
    std::string page;
    for (int line = 0; line < DataRows; ++line) {
        const int count =
            static_cast<int>(std::min<std::int64_t>(LineBytes, wanted - line * LineBytes));
        appendHexLine(page, address + line * LineBytes, bytes + line * LineBytes, count);
        page += '\n';
        // Drawing stops at the first short line; rows under it keep their old text, which
        // usableRows blanks after a page down.
        if (count < LineBytes) break;
    }
    session.screen.write(page);
    return true;
}

bool drawLine(Session& session, std::int64_t address, std::int32_t fileLength) {
    if (address < 0) {
        session.screen.write(text::FileEditError);
        return false;
    }
    const int count =
        static_cast<int>(std::clamp<std::int64_t>(fileLength - address, 0, LineBytes));
    std::uint8_t bytes[LineBytes];
    if (!readBytes(session, address, bytes, static_cast<std::size_t>(count))) return false;
    std::string line;
    appendHexLine(line, address, bytes, count);
    session.screen.write(line);
    return true;
}

void editFile(Session& session, std::int32_t start, std::int32_t fileLength) {
    // The size is checked only when the screen is drawn on a terminal.
    if (session.screen.drawsTerminal()) {
        int rows = 0;
        int columns = 0;
        session.screen.terminalSize(rows, columns);
        // With 24 rows the terminal shows the 24 lines of bytes and leaves out the help row.
        if (rows < pc::ScreenModel::Rows - 1 || columns < pc::ScreenModel::Columns) {
            session.screen.write(text::EditorNeedsFullScreen);
            return;
        }
    }
    FullScreenEditor(session, start, fileLength).run();
}

}  // namespace binedit
