// binedit in a real terminal: a private tmux server with an 80 x 25 window.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

class Tmux {
  public:
    explicit Tmux(const std::string& directory)
        : socket_("binedit-test-" + std::to_string(getpid())), directory_(directory) {}
    ~Tmux() { run("kill-server"); }

    bool available() { return std::system("command -v tmux > /dev/null 2>&1") == 0; }
    void start(const std::string& command) {
        run("new-session -d -x 80 -y 25 -c '" + directory_ + "' \"TERM=xterm " + command + "\"");
    }
    void keys(const std::string& keys) { run("send-keys " + keys); }
    std::string screen() { return output("capture-pane -p"); }
    // Waits until the screen shows the text (or a few seconds pass); returns the screen.
    std::string waitFor(const std::string& text) {
        std::string shown;
        for (int i = 0; i < 100; ++i) {
            shown = screen();
            if (shown.find(text) != std::string::npos) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return shown;
    }

  private:
    void run(const std::string& arguments) {
        (void)!std::system(("tmux -L " + socket_ + " " + arguments + " 2>/dev/null").c_str());
    }
    std::string output(const std::string& arguments) {
        std::string text;
        FILE* pipe = popen(("tmux -L " + socket_ + " " + arguments + " 2>/dev/null").c_str(), "r");
        if (pipe == nullptr) return text;
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
        pclose(pipe);
        return text;
    }
    std::string socket_;
    std::string directory_;
};

TEST(BineditTerminal, CommandsScrollInTheScreenAndQuitRestoresTheTerminal) {
    testsupport::TempDir dir;
    testsupport::writeFile(dir.file("f.bin"), std::string("\x01\x02\x03Hello", 8));
    Tmux tmux(dir.path());
    if (!tmux.available()) GTEST_SKIP() << "tmux is not installed";
    tmux.start(std::string(BINEDIT_PATH) +
               " f.bin; stty -a | grep -o -- '-icanon\\|icanon'; sleep 20");
    std::string shown = tmux.waitFor(">File length : 8 bytes");
    EXPECT_EQ(shown.substr(0, 37), "\n            EDITING COMMAND SUMMARY\n");

    tmux.keys("'C 0,2' Enter 'xyz' BSpace Escape");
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
    EXPECT_NE(shown.find("==q Wait..."), std::string::npos) << shown;
    EXPECT_EQ(shown.find("-icanon"), std::string::npos) << shown;  // line editing is back
}

}  // namespace
