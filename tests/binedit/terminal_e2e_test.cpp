// binedit in a real terminal: a private tmux server with an 80 x 25 window.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"

namespace {

using testsupport::Tmux;

TEST(BineditTerminal, CommandsScrollInTheScreenAndQuitRestoresTheTerminal) {
    testsupport::TempDir dir;
    testsupport::writeFile(dir.file("f.bin"), std::string("\x01\x02\x03Hello", 8));
    Tmux tmux(dir.path());
    if (!tmux.available()) GTEST_SKIP() << "tmux is not installed";
    tmux.start(std::string(BINEDIT_PATH) +
               " f.bin; stty -a | grep -o -- '-icanon\\|icanon'; sleep 20");
    std::string shown = tmux.waitFor(">File length : 8 bytes");
    EXPECT_EQ(shown.substr(0, 37), "\n            EDITING COMMAND SUMMARY\n");

    // The keypad's Enter ends a line as Enter does (in keypad mode the terminal sends kent).
    tmux.keys("'C 0,2' KPEnter 'xyz' BSpace Escape");
    // ESC counts alone only after a short wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    tmux.keys("'d' Enter");
    shown = tmux.waitFor("000000  01");
    EXPECT_NE(
        shown.find(std::string("==C 0,2\n0006\n==xy\n==d\nPress <ESC> to terminate "
                               "display\n\n") +
                   "000000  01 02 03 48 65 6C 6C 6F --" + std::string(24, ' ') + "...Hello\n\n=="),
        std::string::npos)
        << shown;

    tmux.keys("q Enter");
    shown = tmux.waitFor("icanon");
    // What follows binedit starts on a line of its own.
    EXPECT_NE(shown.find("==q Wait...\nicanon"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("-icanon"), std::string::npos) << shown;  // line editing is back
}

// Standard error is the terminal binedit draws on: its own line goes into the screen, below the
// DOS text, and the shell's next text comes on a fresh line.
TEST(BineditTerminal, ARefusedStartSaysItsReasonOnTheScreen) {
    testsupport::TempDir dir;
    Tmux tmux(dir.path());
    if (!tmux.available()) GTEST_SKIP() << "tmux is not installed";
    tmux.start(std::string(BINEDIT_PATH) + " .; echo status \\$?; sleep 20");
    std::string shown = tmux.waitFor("status");
    EXPECT_NE(shown.find("File not found !\nbinedit: cannot edit .: it is a directory\nstatus 1"),
              std::string::npos)
        << shown;
}

}  // namespace
