#pragma once

// A program in a real terminal: a private tmux server with a window of a chosen size.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace testsupport {

// Waits until `done` holds, looking every 50 ms for up to 10 s; false when it never did.
template <typename Condition>
bool waitUntil(Condition done) {
    for (int i = 0; i < 200; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

class Tmux {
  public:
    explicit Tmux(const std::string& directory)
        : socket_("velmir-test-" + std::to_string(getpid()) + "-" + std::to_string(nextNumber())),
          directory_(directory) {}
    ~Tmux() { run("kill-server"); }

    bool available() { return std::system("command -v tmux > /dev/null 2>&1") == 0; }
    // `terminal` is the TERM the program sees. The leak check at exit is left to the other tests:
    // in the sanitizer build it can hang for ever when the hang-up of kill-server reaches it.
    void start(const std::string& command, int columns = 80, int rows = 25,
               const std::string& terminal = "xterm") {
        run("new-session -d -x " + std::to_string(columns) + " -y " + std::to_string(rows) +
            " -c '" + directory_ + "' \"TERM=" + terminal + " ASAN_OPTIONS=detect_leaks=0 " +
            command + "\"");
    }
    // An interactive bash with job control in the pane, prompting with "$ ". After every command
    // it writes the command's exit status to the file "status" of the directory.
    void startShell(int columns = 80, int rows = 25,
                    const std::string& terminal = "tmux-256color") {
        std::FILE* script = std::fopen((directory_ + "/shell.sh").c_str(), "w");
        if (script == nullptr) return;
        std::fputs(
            // A program that dies of SIGQUIT leaves no core file in the test's folder.
            "ulimit -c 0\n"
            "export PS1='$ ' PROMPT_COMMAND='echo $? >| status' HISTFILE=/dev/null\n"
            "exec bash --norc --noprofile -i\n",
            script);
        std::fclose(script);
        start("bash shell.sh", columns, rows, terminal);
    }
    // Types a line and Enter, as a person at the keyboard would.
    void typeLine(const std::string& line) {
        std::string quoted = "'";
        for (char c : line) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        run("send-keys -l " + quoted + "'");
        run("send-keys Enter");
    }
    void keys(const std::string& keys) { run("send-keys " + keys); }
    // Closes the terminal as closing its window does: the programs in it see a hang-up.
    void hangUp() { run("kill-server"); }
    void resize(int columns, int rows) {
        run("resize-window -x " + std::to_string(columns) + " -y " + std::to_string(rows));
    }
    // Appends everything the program sends to the terminal from now on to `path`.
    void recordOutput(const std::string& path) { run("pipe-pane -o 'cat >> " + path + "'"); }
    std::string screen() { return output("capture-pane -p"); }
    // "column,row" of the cursor.
    std::string cursor() { return output("display-message -p '#{cursor_x},#{cursor_y}'"); }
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
    // Waits until the cursor stands at "column,row" (or a few seconds pass); returns where it is.
    std::string waitForCursor(const std::string& place) {
        std::string at;
        for (int i = 0; i < 100; ++i) {
            at = cursor();
            if (at == place + "\n") return place;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return at;
    }

  private:
    // Each session gets a server of its own, even within one test program.
    static int nextNumber() {
        static int number = 0;
        return ++number;
    }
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

}  // namespace testsupport
