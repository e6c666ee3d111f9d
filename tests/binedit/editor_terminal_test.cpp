// The full-screen editor in a real 80 x 25 terminal (tmux; TERM=screen, whose key strings tmux
// sends).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"

namespace {

using testsupport::Tmux;

const std::string KeyHelp =
    "     [ESC]: back to command prompt, [Ctrl X]: Toggle between BINARY and ASCII";

std::string countingBytes(std::size_t length) {
    std::string bytes(length, '\0');
    for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>(i & 0xFF);
    return bytes;
}

std::vector<std::string> rowsOf(const std::string& screen) {
    std::vector<std::string> rows;
    std::size_t from = 0;
    while (from < screen.size()) {
        std::size_t end = screen.find('\n', from);
        if (end == std::string::npos) end = screen.size();
        rows.push_back(screen.substr(from, end - from));
        from = end + 1;
    }
    rows.resize(25);
    return rows;
}

const std::string Line100 =
    "000100  00 01 02 03 04 05 06 07 --08 09 0A 0B 0C 0D 0E 0F ................";

class EditorInTerminal : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::writeFile(dir_.file("f.bin"), countingBytes(0x400));
        if (!tmux_.available()) GTEST_SKIP() << "tmux is not installed";
    }
    void startBinedit(int columns = 80, int rows = 25) {
        tmux_.start(
            std::string(BINEDIT_PATH) + " f.bin; stty -a | grep -o -- '-icanon\\|icanon'; sleep 20",
            columns, rows, "screen");
        tmux_.waitFor(">File length : 1024 bytes");
    }
    std::string file() { return testsupport::readFile(dir_.file("f.bin")); }

    testsupport::TempDir dir_;
    Tmux tmux_{dir_.path()};
};

TEST_F(EditorInTerminal, PageMovesEditsAndLeaving) {
    startBinedit();
    tmux_.keys("'E 105' Enter");
    std::vector<std::string> rows = rowsOf(tmux_.waitFor("[Ctrl X]"));
    EXPECT_EQ(rows[0], Line100);
    EXPECT_EQ(rows[23].substr(0, 6), "000270");
    EXPECT_EQ(rows[24], KeyHelp);
    EXPECT_EQ(tmux_.waitForCursor("8,0"), "8,0");

    // Each key, then where the cursor stands (column,row): the column table in a real terminal.
    const std::pair<const char*, const char*> moves[] = {
        {"Right", "9,0"},  {"Right", "11,0"}, {"Left", "9,0"},  {"Down", "9,1"}, {"C-x", "58,1"},
        {"Right", "59,1"}, {"C-x", "8,1"},    {"End", "8,23"},  {"Home", "8,0"}, {"Up", "8,0"},
        {"PPage", "8,0"},  {"NPage", "8,0"},  {"PPage", "8,0"},
    };
    for (const auto& [key, place] : moves) {
        tmux_.keys(key);
        EXPECT_EQ(tmux_.waitForCursor(place), place) << key;
    }
    // Up at row 0 scrolled the window to 0F0H, PgUp to the start of the file, PgDn 20 lines on
    // and PgUp back.
    rows = rowsOf(tmux_.screen());
    EXPECT_EQ(rows[0].substr(0, 6), "000000");
    EXPECT_EQ(rows[24], KeyHelp);

    // One typed digit sends a few dozen bytes, not a page; it is in the file before the next key.
    tmux_.keys("Down");
    tmux_.waitForCursor("8,1");
    const std::string sent = dir_.file("sent");
    tmux_.recordOutput(sent);
    tmux_.keys("4");
    EXPECT_EQ(tmux_.waitForCursor("9,1"), "9,1");
    EXPECT_LT(testsupport::readFile(sent).size(), 80u);
    tmux_.keys("1");
    rows = rowsOf(tmux_.waitFor("000010  41"));
    EXPECT_EQ(file()[0x10], 'A');
    EXPECT_EQ(rows[1],
              "000010  41 11 12 13 14 15 16 17 --18 19 1A 1B 1C 1D 1E 1F A...............");
    EXPECT_EQ(tmux_.cursor(), "11,1\n");

    tmux_.keys("C-x Tab Escape");
    EXPECT_EQ(rowsOf(tmux_.waitFor("\n=="))[24], "==");
    EXPECT_EQ(file()[0x10], '\t');

    tmux_.keys("q Enter");
    std::string shown = tmux_.waitFor("icanon");
    EXPECT_EQ(shown.find("-icanon"), std::string::npos) << shown;  // line editing is back
    std::string expected = countingBytes(0x400);
    expected[0x10] = '\t';
    EXPECT_TRUE(file() == expected);
}

TEST_F(EditorInTerminal, TooSmallATerminalKeepsThePromptAndAResizeRedrawsThePage) {
    startBinedit(80, 23);
    tmux_.keys("'E 0' Enter");
    std::string shown = tmux_.waitFor("80 x 24");
    EXPECT_NE(
        shown.find("==E 0\nThe full-screen editor needs a terminal of at least 80 x 24.\n\n=="),
        std::string::npos)
        << shown;

    // 24 rows, the common default: the 24 lines of bytes and the cursor, without the help row.
    tmux_.resize(80, 24);
    tmux_.keys("'E 100' Enter");
    std::vector<std::string> rows = rowsOf(tmux_.waitFor("000270"));
    EXPECT_EQ(rows[0], Line100);
    EXPECT_EQ(rows[23].substr(0, 6), "000270");
    EXPECT_EQ(tmux_.waitForCursor("8,0"), "8,0");

    tmux_.resize(60, 20);
    tmux_.waitFor("000100  00 01 02 03 04 05 06 07 --08 09 0A 0B 0C 0D 0E 0F ..\n");
    tmux_.resize(80, 25);
    rows = rowsOf(tmux_.waitFor("[Ctrl X]"));
    EXPECT_EQ(rows[0], Line100);
    EXPECT_EQ(rows[23].substr(0, 6), "000270");
    EXPECT_EQ(rows[24], KeyHelp);
    EXPECT_EQ(tmux_.waitForCursor("8,0"), "8,0");
    tmux_.keys("Escape");
}

}  // namespace
