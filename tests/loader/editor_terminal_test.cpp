// The editor in a real terminal: a tmux pane of 80 x 25 runs vload2 "/" against the simulated
// board.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <thread>

#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::readFile;

std::string shell(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[4096];
        while (std::size_t n = fread(buffer, 1, sizeof buffer, p)) out.append(buffer, n);
        pclose(p);
    }
    return out;
}

bool waitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 200; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// A tmux server of our own (its own socket) with one pane that runs the loader.
class TerminalEditor : public ::testing::Test {
  protected:
    void SetUp() override {
        if (shell("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed";
        static int serverCount = 0;
        tmux_ = "tmux -L vload-editor-" + std::to_string(getpid()) + "-" +
                std::to_string(++serverCount) + " -f /dev/null ";
        // The pane's script: the loader (its pid first, for signals), then its status and the
        // terminal settings it left; Ctrl-C is meant for the loader, not for the script. The status
        // file appears whole, so a waiter never reads half of it.
        const std::string d = dir.path() + "/";
        testsupport::writeFile(
            d + "pane.sh", "trap true INT\nsh -c 'echo $$ >" + d + "pid; exec env VLOAD_PORT=sim:" +
                               d + "board.bin VLOAD_TRACE=" + d + "trace.txt " + VLOAD2_PATH +
                               " /'\n" + "echo $? >" + d + "status.tmp\nstty -a >" + d +
                               "stty\nmv " + d + "status.tmp " + d + "status\nsleep 60\n");
        shell(tmux_ + "new-session -d -x 80 -y 25 'sh " + d + "pane.sh'");
        ASSERT_TRUE(waitFor([&] { return screen().find("VELMIR>") != std::string::npos; }))
            << screen();
    }
    void TearDown() override {
        if (!tmux_.empty()) shell(tmux_ + "kill-server 2>/dev/null");
    }
    std::string screen() { return shell(tmux_ + "capture-pane -p"); }
    void keys(const std::string& args) { shell(tmux_ + "send-keys " + args); }
    bool screenShows(const std::string& text) {
        return waitFor([&] { return screen().find(text) != std::string::npos; });
    }
    int exitStatus() {
        if (!waitFor([&] { return !readFile(dir.file("status")).empty(); })) return -1;
        return std::stoi(readFile(dir.file("status")));
    }
    void expectTerminalRestored() {
        std::string stty = readFile(dir.file("stty"));
        EXPECT_NE(stty.find(" icanon"), std::string::npos) << stty;
        EXPECT_NE(stty.find(" echo "), std::string::npos) << stty;
        EXPECT_EQ(stty.find("-icanon"), std::string::npos) << stty;
    }

    testsupport::TempDir dir;
    std::string tmux_;
};

TEST_F(TerminalEditor, CursorAndFunctionKeysTypeOnlyTheirScanCodesLetter) {
    keys("-l 'E 1000'");
    keys("Enter");
    ASSERT_TRUE(screenShows("1000H:")) << screen();
    // Up, Down, Left, Right, Home and F1 deliver 48H, 50H, 4BH, 4DH, 47H and 3BH: none types.
    // F7 (ESC [ 1 8 ~ here) delivers 41H, which byte entry takes as "A"; "18" must never appear.
    keys("Up Down Left Right Home F1 F7 5");
    keys("1 F1 Up F7");
    keys("-l .");
    ASSERT_TRUE(screenShows("1000H:A5 1A .")) << screen();
    keys("-l .");
    keys("Enter");
    EXPECT_EQ(exitStatus(), 0);
    expectTerminalRestored();

    std::string board = readFile(dir.file("board.bin"));
    ASSERT_EQ(board.size(), 65536u);
    EXPECT_EQ(board.substr(0x1000, 3), "\xA5\x1A\xFF");
    EXPECT_NE(screen().find("VELMIR>E 1000"), std::string::npos);
}

TEST_F(TerminalEditor, AnInterruptInByteEntryReleasesTheBoardAndRestoresTheTerminal) {
    keys("-l 'E 2000'");
    keys("Enter");
    ASSERT_TRUE(screenShows("2000H:")) << screen();
    keys("-l 4");
    keys("C-c");
    EXPECT_EQ(exitStatus(), 130);
    expectTerminalRestored();
    EXPECT_TRUE(readFile(dir.file("trace.txt")).ends_with("W 41\nC 04\nW 41\n"));
    EXPECT_EQ(readFile(dir.file("board.bin")).substr(0x2000, 1), "\xFF");
}

TEST_F(TerminalEditor, TerminationAtThePromptReleasesTheBoard) {
    int pid = std::stoi(readFile(dir.file("pid")));
    kill(pid, SIGTERM);
    EXPECT_EQ(exitStatus(), 143);
    expectTerminalRestored();
    EXPECT_EQ(readFile(dir.file("trace.txt")), "W 41\nC 04\nW 41\n");
}

TEST_F(TerminalEditor, AHangUpInByteEntryEndsTheEditorAsSigtermDoes) {
    keys("-l 'E 3000'");
    keys("Enter");
    ASSERT_TRUE(screenShows("3000H:")) << screen();
    keys("-l 42");
    // The echo is handed on when the next key is awaited, after the entry's poke and release.
    ASSERT_TRUE(screenShows("3000H:42")) << screen();
    kill(std::stoi(readFile(dir.file("pid"))), SIGHUP);
    EXPECT_EQ(exitStatus(), 129);
    expectTerminalRestored();
    // The entry's own release, then the release on the way out.
    EXPECT_TRUE(readFile(dir.file("trace.txt"))
                    .ends_with("C 0D\nP 2\nC 0C\nP 2\nW 41\nC 04\nW 41\nW 41\nC 04\nW 41\n"));
    EXPECT_EQ(readFile(dir.file("board.bin")).substr(0x3000, 2), "\x42\xFF");
}

}  // namespace
