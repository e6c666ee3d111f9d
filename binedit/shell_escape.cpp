#include "shell_escape.h"

#include <csignal>

#include "start_program.h"

namespace binedit {
namespace {

constexpr std::size_t MaxWords = 15;

bool isWordSeparator(char c) {
    return c == ' ' || c == '\t' || c == ',';
}

// A name without an extension is tried as NAME.com, NAME.exe, then NAME.
std::vector<std::string> programCandidates(const std::string& name) {
    std::size_t slash = name.rfind('/');
    std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) return {name};
    return {name + ".com", name + ".exe", name};
}

// While the program runs, Ctrl-C and Ctrl-\ are its business, not binedit's.
class KeyboardSignalsIgnored {
  public:
    KeyboardSignalsIgnored() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGINT, &ignore, &savedInt_);
        sigaction(SIGQUIT, &ignore, &savedQuit_);
    }
    ~KeyboardSignalsIgnored() {
        sigaction(SIGINT, &savedInt_, nullptr);
        sigaction(SIGQUIT, &savedQuit_, nullptr);
    }

  private:
    struct sigaction savedInt_ {};
    struct sigaction savedQuit_ {};
};

}  // namespace

std::vector<std::string> shellWords(std::string_view text) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (words.size() < MaxWords) {
        while (i < text.size() && isWordSeparator(text[i])) ++i;
        if (i >= text.size()) break;
        std::size_t begin = i;
        while (i < text.size() && !isWordSeparator(text[i])) ++i;
        words.emplace_back(text.substr(begin, i - begin));
    }
    return words;
}

void shellEscape(Session& session, std::string_view text) {
    std::vector<std::string> words = shellWords(text);
    if (words.empty()) {
        session.screen.write("\nUnknown command\n");
        return;
    }
    session.screen.write("\n");
    std::vector<std::string> arguments(words.begin() + 1, words.end());
    // Every change is already in the file (the working file writes through), so the program sees
    // it.
    session.screen.handOver();
    StartedProgram program;
    {
        KeyboardSignalsIgnored ignored;
        program = startProgram(programCandidates(words[0]), arguments, false);
        if (program.pid >= 0) waitForProgram(program.pid);
    }
    session.screen.takeBack();
    if (program.pid < 0) session.screen.write("\nFile not found or Argument error\n");
}

}  // namespace binedit
