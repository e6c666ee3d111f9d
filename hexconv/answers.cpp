#include "answers.h"

#include "pc/line_input.h"
#include "pc/program_exit.h"

namespace hexconv {
namespace {

std::string askFor(pc::Console& console, const char* prompt) {
    for (;;) {
        console.write(prompt);
        // One character more than an answer may have, so that a longer one is seen and refused.
        pc::EchoedLine answer = pc::readEchoedLine(console, MaxAnswerLength + 1);
        // A last answer without Enter still counts.
        if (answer.inputEnded && answer.text.empty()) {
            console.write("Answer missing: the input has ended\n");
            throw pc::ProgramExit{pc::ExitFailure};
        }
        if (answer.text.size() > MaxAnswerLength) {
            console.write("Answer too long: 127 characters at most\n");
            continue;
        }
        if (!answer.text.empty()) return answer.text;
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
