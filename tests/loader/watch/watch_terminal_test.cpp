// vload2 --watch in a real terminal under an interactive bash with job control (tmux): the keys
// f, q and ESC, Ctrl C, Ctrl Z and fg, and the watch as a background job. Every wait is for the
// screen, the status the shell writes, or a byte on the board.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"

namespace {

using testsupport::readFile;
using testsupport::waitUntil;
using testsupport::writeFile;

class WatchTerminal : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!tmux_.available()) GTEST_SKIP() << "tmux is not installed";
        writeFile(dir_.file("rom.hex"), ":0400000001020304F2\r\n:00000001FF\r\n");
        tmux_.startShell();
        ASSERT_TRUE(waitUntil([&] { return readFile(dir_.file("status")) == "0\n"; }));
    }

    // Starts the watch; the status file then tells the watch's own status.
    void watch(const std::string& tail = "") {
        unlink(dir_.file("status").c_str());
        tmux_.typeLine("clear; VLOAD_PORT=sim:board.bin VLOAD_TRACE=trace.txt " +
                       std::string(VLOAD2_PATH) + " rom.hex h --watch" + tail);
    }
    std::string statusAfter() {
        waitUntil([&] { return !readFile(dir_.file("status")).empty(); });
        return readFile(dir_.file("status"));
    }
    int loads() {
        std::string shown = tmux_.screen();
        int n = 0;
        for (std::size_t at = shown.find(" bytes sent in "); at != std::string::npos;
             at = shown.find(" bytes sent in ", at + 1))
            ++n;
        return n;
    }
    bool boardHolds(const std::string& bytes) {
        return waitUntil(
            [&] { return readFile(dir_.file("board.bin")).substr(0, bytes.size()) == bytes; });
    }

    testsupport::TempDir dir_;
    testsupport::Tmux tmux_{dir_.path()};
};

TEST_F(WatchTerminal, FLoadsInFullQEndsWithStatus0AndCtrlZThenFgRedrawsAndWatchesOn) {
    watch(" --delta");
    std::string shown = tmux_.waitFor("keys: f full load, q quit");
    ASSERT_NE(shown.find(" full load: 4 of 4 bytes sent in "), std::string::npos) << shown;

    tmux_.keys("f");
    ASSERT_TRUE(waitUntil([&] { return loads() == 2; })) << tmux_.screen();
    shown = tmux_.screen();
    // The forced load renews the record: all four bytes again, and one keys line, at the bottom.
    EXPECT_NE(shown.find(" full load: 4 of 4 bytes sent in ", shown.find(" full load: ") + 1),
              std::string::npos)
        << shown;
    EXPECT_EQ(shown.find("keys:"), shown.rfind("keys:")) << shown;

    tmux_.keys("C-z");
    ASSERT_NE(tmux_.waitFor("Stopped").find("Stopped"), std::string::npos);
    tmux_.typeLine("fg");
    ASSERT_TRUE(waitUntil([&] { return tmux_.screen().find("Stopped") == std::string::npos; }))
        << tmux_.screen();
    EXPECT_NE(tmux_.waitFor("keys: f").find("0004H BYTE"), std::string::npos) << tmux_.screen();
    writeFile(dir_.file("rom.hex"), ":0400000001020309ED\r\n:00000001FF\r\n");
    EXPECT_NE(tmux_.waitFor(" delta load: 1 of 4 ").find(" delta load: 1 of 4 "), std::string::npos)
        << tmux_.screen();
    EXPECT_TRUE(boardHolds("\x01\x02\x03\x09"));

    unlink(dir_.file("status").c_str());  // the stop's 148
    tmux_.keys("q");
    EXPECT_EQ(statusAfter(), "0\n");
    EXPECT_EQ(tmux_.screen().find("keys:"), std::string::npos) << tmux_.screen();
}

TEST_F(WatchTerminal, EscEndsWithStatus0AndCtrlCWith130) {
    watch();
    tmux_.waitFor("keys: f full load, q quit");
    tmux_.keys("Escape");
    EXPECT_EQ(statusAfter(), "0\n");

    watch();
    tmux_.waitFor("keys: f full load, q quit");
    tmux_.keys("C-c");
    EXPECT_EQ(statusAfter(), "130\n");
    EXPECT_EQ(tmux_.screen().find("keys:"), std::string::npos) << tmux_.screen();
    EXPECT_TRUE(readFile(dir_.file("trace.txt")).ends_with("W 41\nC 04\nW 41\n"));
}

TEST_F(WatchTerminal, AsABackgroundJobItLoadsEachVersionWithoutTakingTheTerminal) {
    watch(" &");
    ASSERT_TRUE(boardHolds("\x01\x02\x03\x04"));
    writeFile(dir_.file("rom.hex"), ":0400000011121314B2\r\n:00000001FF\r\n");
    ASSERT_TRUE(boardHolds("\x11\x12\x13\x14"));
    // The shell keeps the terminal: it runs commands while the watch goes on.
    unlink(dir_.file("status").c_str());
    tmux_.typeLine("kill %1; wait %1");
    EXPECT_EQ(statusAfter(), "143\n");
    EXPECT_EQ(tmux_.screen().find("keys:"), std::string::npos) << tmux_.screen();
}

}  // namespace
