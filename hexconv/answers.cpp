#include "answers.h"

#include <cstdint>
#include <optional>

#include "pc/program_exit.h"

namespace hexconv {
namespace {

constexpr std::uint8_t Enter = 0x0D;
constexpr std::uint8_t LineFeed = 0x0A;
constexpr std::uint8_t Backspace = 0x08;
constexpr std::uint8_t ExtendedKey = 0x00;

// One line of the console with echo, as the system's line input shows it: Enter echoes a line end,
// so each answer keeps its own line. Nothing when the input ends before any character of the line;
// a last line without Enter still counts, as if Enter had ended it.
std::optional<std::string> readConsoleLine(pc::Console& console) {
    std::string text;
    for (;;) {
        std::optional<std::uint8_t> key = console.readKey();
        if (!key && text.empty()) return std::nullopt;
        if (!key || *key == Enter || *key == LineFeed) {
            console.write("\n");
            return text;
        }
        if (*key == ExtendedKey) {
            console.readKey();  // its scan code types nothing
            continue;
        }
        if (*key == Backspace) {
            if (!text.empty()) {
                text.pop_back();
                console.write("\b \b");
            }
            continue;
        }
        text.push_back(static_cast<char>(*key));
        console.write(static_cast<char>(*key));
    }
}

std::string askFor(pc::Console& console, const char* prompt) {
    for (;;) {
        console.write(prompt);
        std::optional<std::string> answer = readConsoleLine(console);
        if (!answer) {
            console.write("\nAnswer missing: the input has ended\n");
            throw pc::ProgramExit{1};
        }
        if (answer->size() > MaxAnswerLength) {
            console.write("Answer too long: 127 characters at most\n");
            continue;
        }
        if (!answer->empty()) return *answer;
    }
}

}  // namespace

Answers getAnswers(const std::vector<std::string>& words, pc::Console& console) {
    Answers answers;
    std::string* fields[] = {&answers.sourceName, &answers.outputName, &answers.formatAnswer};
    const char* prompts[] = {
        "HEX file name:",
        "OBJ file name:",
        "HEX file format (<I>INTEL(80/86) /<M>MOTOROLA(S1) /<T>TEKTRONICS) :",
    };
    for (std::size_t i = 0; i < 3; ++i) {
        *fields[i] = i < words.size() ? words[i] : askFor(console, prompts[i]);
    }
    return answers;
}

}  // namespace hexconv
