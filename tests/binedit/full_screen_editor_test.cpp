#include "binedit/full_screen_editor.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <utility>

#include "binedit/hex_line.h"
#include "pc/console.h"
#include "pc/key_decoder.h"
#include "session_fixture.h"

namespace {

using testsupport::countingBytes;

std::string extended(std::uint8_t scanCode) {
    return std::string{'\0', static_cast<char>(scanCode)};
}
const std::string Up = extended(pc::scan::Up);
const std::string Down = extended(pc::scan::Down);
const std::string Left = extended(pc::scan::Left);
const std::string Right = extended(pc::scan::Right);
const std::string Home = extended(pc::scan::Home);
const std::string End = extended(pc::scan::End);
const std::string PgUp = extended(pc::scan::PageUp);
const std::string PgDn = extended(pc::scan::PageDown);
const std::string CtrlX = "\x18";
const std::string Escape = "\x1b";
const std::string KeyHelp =
    "     [ESC]: back to command prompt, [Ctrl X]: Toggle between BINARY and ASCII";

std::string times(int count, const std::string& key) {
    std::string keys;
    for (int i = 0; i < count; ++i) keys += key;
    return keys;
}

// Keys in stream mode, one byte a key; notes where the cursor stood when they ran out, which is
// where the editor waited for the next key.
class ScriptedKeys : public pc::ByteSource {
  public:
    explicit ScriptedKeys(std::string keys) : keys_(std::move(keys)) {}
    int readByte(int) override {
        if (next_ == 0 && atFirstKey) std::exchange(atFirstKey, nullptr)();
        if (next_ < keys_.size()) return static_cast<unsigned char>(keys_[next_++]);
        if (model != nullptr && cursorRow < 0) {
            cursorRow = model->cursorRow();
            cursorColumn = model->cursorColumn();
        }
        return EndOfInput;
    }
    bool byteWaiting() override { return next_ < keys_.size(); }
    std::size_t consumed() const { return next_; }

    const pc::ScreenModel* model = nullptr;
    std::function<void()> atFirstKey;
    int cursorRow = -1;
    int cursorColumn = -1;

  private:
    std::string keys_;
    std::size_t next_ = 0;
};

struct EditorRun {
    pc::ScreenModel screen;  // as the editor left it
    int cursorRow = -1;      // where the cursor waited when the keys ran out
    int cursorColumn = -1;
    std::string file;    // the file's contents afterwards
    std::string output;  // the stream-mode bytes
    std::size_t keysRead = 0;
};

// E start on a file with `contents`; `fileLength` other than -1 is the length binedit took at
// start-up, for a file that another program has cut shorter since. `atFirstKey` runs on the
// file's path when the editor first waits for a key.
EditorRun edit(const std::string& contents, std::int32_t start, const std::string& keys,
               std::int32_t fileLength = -1,
               std::function<void(const std::string&)> atFirstKey = nullptr) {
    testsupport::TempDir dir;
    const std::string path = dir.file("work.bin");
    testsupport::writeFile(path, contents);
    ScriptedKeys source(keys);
    pc::StringSink sink;
    pc::Console console(source, sink);
    pc::PcScreen screen(console);
    source.model = &screen.model();
    if (atFirstKey) source.atFirstKey = [&] { atFirstKey(path); };
    binedit::WorkingFile file;
    file.open(path);
    binedit::EditorState state;
    state.fileName = path;
    state.fileLength = fileLength >= 0 ? fileLength : static_cast<std::int32_t>(contents.size());
    binedit::Session session{screen, file, state, {}};
    binedit::editFile(session, start, state.fileLength);
    console.flush();
    file.close();
    return {screen.model(), source.cursorRow, source.cursorColumn, testsupport::readFile(path),
            sink.text,      source.consumed()};
}

std::string hexLine(const std::string& contents, std::int64_t address, int count = 16) {
    std::string line;
    binedit::appendHexLine(line, address,
                           reinterpret_cast<const std::uint8_t*>(contents.data() + address), count);
    return line.substr(0, line.find_last_not_of(' ') + 1);
}

TEST(FullScreenEditor, StartsAtTheLineOfStartWithKeyHelpBelow) {
    const std::string data = countingBytes(0x400);
    EditorRun run = edit(data, 0x105, "");
    for (int r = 0; r < 24; ++r) EXPECT_EQ(run.screen.rowText(r), hexLine(data, 0x100 + 16 * r));
    EXPECT_EQ(run.screen.rowText(0).substr(0, 6), "000100");
    EXPECT_EQ(run.screen.rowText(23).substr(0, 6), "000270");
    EXPECT_EQ(run.screen.rowText(24), KeyHelp);
    EXPECT_EQ(run.cursorRow, 0);
    EXPECT_EQ(run.cursorColumn, 8);  // byte 100's high digit, not byte 105
    // Leaving (here at the end of input) parks the cursor at the start of row 24.
    EXPECT_EQ(run.screen.cursorRow(), 24);
    EXPECT_EQ(run.screen.cursorColumn(), 0);
    // Stream mode: the clear of the whole screen is a form feed, then the page as text.
    EXPECT_EQ(run.output.substr(0, 1 + 74 + 1), "\f" + hexLine(data, 0x100) + "\n");
    EXPECT_EQ(run.file, data);
}

TEST(FullScreenEditor, CursorColumnsFollowTheHexLine) {
    const int expected[48] = {8,  9,  11, 12, 14, 15, 17, 18, 20, 21, 23, 24, 26, 27, 29, 30,
                              34, 35, 37, 38, 40, 41, 43, 44, 46, 47, 49, 50, 52, 53, 55, 56,
                              58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73};
    for (int i = 0; i < 48; ++i) EXPECT_EQ(binedit::cursorColumnOf(i), expected[i]) << i;
    // Right walks the digits in that order and wraps onto the next row's first digit.
    EditorRun run = edit(countingBytes(0x100), 0, times(17, Right));
    EXPECT_EQ(run.cursorColumn, 35);
    run = edit(countingBytes(0x100), 0, times(32, Right));
    EXPECT_EQ(run.cursorRow, 1);
    EXPECT_EQ(run.cursorColumn, 8);
}

TEST(FullScreenEditor, BinaryDigitsOvertypeHighThenLowDigit) {
    std::string data(0x40, '\x12');
    EditorRun afterOne = edit(data, 0, "4");
    EXPECT_EQ(afterOne.file[0], '\x42');  // the old low digit stays
    EXPECT_EQ(afterOne.screen.cell(0, 8), '4');
    EXPECT_EQ(afterOne.screen.cell(0, 58), 'B');
    EXPECT_EQ(afterOne.cursorColumn, 9);

    EditorRun afterTwo = edit(data, 0, "4a");  // small letters count as capitals
    EXPECT_EQ(afterTwo.file[0], '\x4A');
    EXPECT_EQ(afterTwo.screen.rowText(0).substr(8, 2), "4A");
    EXPECT_EQ(afterTwo.screen.cell(0, 58), 'J');
    EXPECT_EQ(afterTwo.cursorRow, 0);
    EXPECT_EQ(afterTwo.cursorColumn, 11);  // the next byte's high digit
    EXPECT_EQ(afterTwo.file.substr(1), data.substr(1));

    // On the eighth byte's low digit the next one is behind the "--"; at the end of a row the
    // next row's first digit.
    EditorRun acrossRows = edit(data, 0, times(15, Right) + "FF" + times(13, Right) + "01");
    EXPECT_EQ(acrossRows.file[7], '\x1F');
    EXPECT_EQ(acrossRows.file[8], '\xF2');
    EXPECT_EQ(acrossRows.file[15], '\x01');
    EXPECT_EQ(acrossRows.cursorRow, 1);
    EXPECT_EQ(acrossRows.cursorColumn, 8);
}

TEST(FullScreenEditor, KeysThatMeanNothingInBinaryModeChangeNothing) {
    const std::string data = countingBytes(0x40);
    const std::string keys = std::string("G ,.z\t\x7f\x01") + extended(pc::scan::F1) +
                             extended(pc::scan::Insert) + extended(pc::scan::Delete);
    EditorRun run = edit(data, 0, keys);
    EXPECT_EQ(run.file, data);
    EXPECT_EQ(run.screen.rowText(0), hexLine(data, 0));
    EXPECT_EQ(run.cursorRow, 0);
    EXPECT_EQ(run.cursorColumn, 8);
    EXPECT_EQ(run.keysRead, keys.size());
}

TEST(FullScreenEditor, AsciiModeWritesEveryKeyAndShowsItInBothColumns) {
    const std::string data(0x20, 'x');
    EditorRun run = edit(data, 0, CtrlX + Right + "\x08" + "A\t");
    EXPECT_EQ(run.file.substr(0, 5), std::string("x\x08"
                                                 "A\tx"));
    EXPECT_EQ(run.screen.rowText(0).substr(8, 12), "78 08 41 09 ");
    EXPECT_EQ(run.screen.rowText(0).substr(58, 5), "x.A.x");
    EXPECT_EQ(run.cursorColumn, 62);
    EXPECT_EQ(run.file.size(), data.size());
}

TEST(FullScreenEditor, TheLastByteKeepsTheCursorAndRightStopsThere) {
    const std::string data = countingBytes(0x25);
    // From the high digit of byte 20H, more Rights than there are positions: the cursor stops on
    // the low digit of byte 24H; typing there writes it and the cursor stays.
    EditorRun binary = edit(data, 0x20, times(40, Right) + "7" + Right);
    EXPECT_EQ(binary.cursorRow, 0);
    EXPECT_EQ(binary.cursorColumn, 21);
    EXPECT_EQ(binary.file[0x24], '\x27');
    EXPECT_EQ(binary.file.size(), 0x25u);

    EditorRun ascii = edit(data, 0x20, CtrlX + times(40, Right) + "z" + Right);
    EXPECT_EQ(ascii.cursorColumn, 62);
    EXPECT_EQ(ascii.file[0x24], 'z');
    EXPECT_EQ(ascii.file.size(), 0x25u);

    // A last line of one byte: its high digit moves on to its low digit only.
    EditorRun single = edit(countingBytes(0x21), 0x20, "9" + Right + Right);
    EXPECT_EQ(single.cursorColumn, 9);
    EXPECT_EQ(single.file[0x20], '\x90');
}

TEST(FullScreenEditor, LengthOfWholeLinesShowsTheAddressOnlyLineTheCursorCannotReach) {
    const std::string data = countingBytes(0x20);
    EditorRun run = edit(data, 0, times(5, Down));
    EXPECT_EQ(run.screen.rowText(2), "000020");
    for (int r = 3; r < 24; ++r) EXPECT_EQ(run.screen.rowText(r), "") << r;
    EXPECT_EQ(run.cursorRow, 1);
    EXPECT_EQ(edit(data, 0, End).cursorRow, 1);
    // Right at the last byte's low digit stays, it does not wrap into the address-only line.
    run = edit(data, 0x10, times(40, Right));
    EXPECT_EQ(run.cursorRow, 0);
    EXPECT_EQ(run.cursorColumn, 56);
}

TEST(FullScreenEditor, ShortLastLineLimitsDownToColumnsItHas) {
    // Byte 24H is the last: from a digit of a later byte Down finds no position on that line.
    const std::string data = countingBytes(0x25);
    EXPECT_EQ(edit(data, 0, times(10, Right) + times(3, Down)).cursorRow, 1);
    EXPECT_EQ(edit(data, 0, times(9, Right) + times(3, Down)).cursorRow, 2);
    EXPECT_EQ(edit(data, 0, CtrlX + times(5, Right) + times(3, Down)).cursorRow, 1);
    EXPECT_EQ(edit(data, 0, CtrlX + times(4, Right) + End).cursorRow, 2);
}

TEST(FullScreenEditor, UpAndLeftAtTheTopOfTheFileDoNothing) {
    const std::string data = countingBytes(0x400);
    for (const std::string& keys : {Up, Left, CtrlX + Left, Up + Left + Home}) {
        EditorRun run = edit(data, 0, keys);
        EXPECT_EQ(run.screen.rowText(0), hexLine(data, 0));
        EXPECT_EQ(run.cursorRow, 0);
        EXPECT_EQ(run.cursorColumn, keys.starts_with(CtrlX) ? 58 : 8);
    }
}

TEST(FullScreenEditor, EdgesOfTheWindowScrollByOneLineAboveTheKeyHelp) {
    const std::string data = countingBytes(0x400);
    EditorRun down = edit(data, 0, times(24, Down));
    for (int r = 0; r < 24; ++r) EXPECT_EQ(down.screen.rowText(r), hexLine(data, 16 + 16 * r));
    EXPECT_EQ(down.screen.rowText(24), KeyHelp);
    EXPECT_EQ(down.cursorRow, 23);

    // Right from the last digit of row 23 scrolls and lands on the new row's first digit; Left
    // from the first digit of row 0 scrolls back onto the last digit.
    EditorRun right = edit(data, 0, End + times(31, Right) + Right);
    EXPECT_EQ(right.screen.rowText(23), hexLine(data, 0x180));
    EXPECT_EQ(right.cursorRow, 23);
    EXPECT_EQ(right.cursorColumn, 8);

    EditorRun left = edit(data, 0x100, Left);
    EXPECT_EQ(left.screen.rowText(0), hexLine(data, 0xF0));
    EXPECT_EQ(left.screen.rowText(23), hexLine(data, 0x260));
    EXPECT_EQ(left.screen.rowText(24), KeyHelp);
    EXPECT_EQ(left.cursorColumn, 56);

    EditorRun up = edit(data, 0x100, CtrlX + Up + Up + Left);
    EXPECT_EQ(up.screen.rowText(0), hexLine(data, 0xD0));
    EXPECT_EQ(up.cursorColumn, 73);

    // Typing the last digit of row 23 scrolls as Right does.
    EditorRun typed = edit(data, 0, End + times(31, Right) + "E");
    EXPECT_EQ(typed.file[0x17F], '\x7E');
    EXPECT_EQ(typed.screen.rowText(22), hexLine(typed.file, 0x170));
    EXPECT_EQ(typed.cursorRow, 23);
    EXPECT_EQ(typed.cursorColumn, 8);

    // Down stops at the end of the file once it is in the window.
    EditorRun end = edit(countingBytes(0x1A0), 0, times(30, Down));
    EXPECT_EQ(end.screen.rowText(0), hexLine(data, 0x20));
    EXPECT_EQ(end.screen.rowText(23), hexLine(data, 0x190));
    EXPECT_EQ(end.cursorRow, 23);
}

TEST(FullScreenEditor, PageKeysMoveTwentyLinesAndBlankBehindTheEnd) {
    const std::string data = countingBytes(0x1F5);
    // From row 23, PgDn brings the end (a line of 5 bytes in row 11) into the window.
    EditorRun down = edit(data, 0, End + PgDn);
    for (int r = 0; r < 11; ++r) EXPECT_EQ(down.screen.rowText(r), hexLine(data, 0x140 + 16 * r));
    EXPECT_EQ(down.screen.rowText(11), hexLine(data, 0x1F0, 5));
    for (int r = 12; r < 24; ++r) EXPECT_EQ(down.screen.rowText(r), "") << r;
    EXPECT_EQ(down.screen.rowText(24), KeyHelp);
    EXPECT_EQ(down.cursorRow, 11);  // pulled up to the last usable row

    // Refused once the end is visible.
    EditorRun again = edit(data, 0, PgDn + PgDn + Home);
    EXPECT_EQ(again.screen.rowText(0), hexLine(data, 0x140));

    // The address-only line of a whole-line length, its character columns blank too.
    EditorRun whole = edit(countingBytes(0x200), 0, PgDn);
    EXPECT_EQ(whole.screen.rowText(12), "000200");
    EXPECT_EQ(whole.screen.rowText(13), "");

    // PgUp goes back 20 lines, not above the start of the file; at the start it does nothing.
    EditorRun up = edit(countingBytes(0x800), 0x300, PgUp + Home);
    EXPECT_EQ(up.screen.rowText(0), hexLine(countingBytes(0x800), 0x1C0));
    up = edit(countingBytes(0x800), 0x100, PgUp + PgUp);
    EXPECT_EQ(up.screen.rowText(0), hexLine(countingBytes(0x800), 0));
    EXPECT_EQ(up.screen.rowText(23), hexLine(countingBytes(0x800), 0x170));
    up = edit(data, 0, PgDn + PgUp);
    for (int r = 0; r < 24; ++r) EXPECT_EQ(up.screen.rowText(r), hexLine(data, 16 * r));
}

TEST(FullScreenEditor, CtrlXSwitchesColumnsOnTheSameRow) {
    const std::string data = countingBytes(0x100);
    EditorRun run = edit(data, 0, Down + times(7, Right) + CtrlX);
    EXPECT_EQ(run.cursorRow, 1);
    EXPECT_EQ(run.cursorColumn, 58);
    run = edit(data, 0, Down + CtrlX + times(7, Right) + CtrlX);
    EXPECT_EQ(run.cursorRow, 1);
    EXPECT_EQ(run.cursorColumn, 8);
    // In ASCII mode hex digits are characters.
    run = edit(data, 0, CtrlX + "4" + CtrlX + "4");
    EXPECT_EQ(run.file[0], '\x44');
    EXPECT_EQ(run.file[1], '\x01');
}

TEST(FullScreenEditor, EscAndEnterLeaveAndTheNextKeyIsLeftForThePrompt) {
    const std::string data = countingBytes(0x40);
    for (const std::string& leave : {Escape, std::string("\r"), std::string("\n")}) {
        EditorRun run = edit(data, 0, Down + leave + "12");
        EXPECT_EQ(run.file, data);
        EXPECT_EQ(run.screen.cursorRow(), 24);
        EXPECT_EQ(run.screen.cursorColumn(), 0);
        EXPECT_EQ(run.keysRead, Down.size() + 1);
    }
}

// Another program has cut the file shorter than binedit took it at start-up: the editor reports
// the error instead of showing stale bytes, and never writes behind the new end (which would make
// the file grow).
TEST(FullScreenEditor, BytesThatCannotBeReadEndTheEditorWithItsError) {
    const std::string error = "\n File edit error ! \n";
    EditorRun atEntry = edit(countingBytes(0x40), 0, "12", 0x80);
    EXPECT_EQ(atEntry.keysRead, 0u);
    EXPECT_NE(atEntry.output.find(error), std::string::npos);

    EditorRun paged = edit(countingBytes(0x200), 0, PgDn + "12", 0x800);
    EXPECT_EQ(paged.file, countingBytes(0x200));
    EXPECT_EQ(paged.keysRead, PgDn.size());
    EXPECT_NE(paged.output.find(error), std::string::npos);

    // A hex digit changes half of the byte read from the file; with no byte to read there is
    // nothing to write.
    EditorRun typed = edit(countingBytes(0x40), 0x30, "12", -1, [](const std::string& path) {
        ASSERT_EQ(truncate(path.c_str(), 0x30), 0);
    });
    EXPECT_EQ(typed.file, countingBytes(0x30));
    EXPECT_EQ(typed.keysRead, 1u);
    EXPECT_NE(typed.output.find(error), std::string::npos);

    // A character is written without reading first: the write itself is refused behind the end.
    EditorRun character =
        edit(countingBytes(0x40), 0x30, CtrlX + "AB", -1,
             [](const std::string& path) { ASSERT_EQ(truncate(path.c_str(), 0x30), 0); });
    EXPECT_EQ(character.file, countingBytes(0x30));
    EXPECT_EQ(character.keysRead, 2u);
    EXPECT_NE(character.output.find(error), std::string::npos);
}

}  // namespace
