#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "pc/console.h"

namespace hexconv {

struct Answers {
    std::string sourceName;
    std::string outputName;
    std::string formatAnswer;  // only its first character counts
};

// The longest answer a prompt takes (the answer fields hold 127 characters and a terminator).
constexpr std::size_t MaxAnswerLength = 127;

// Takes as many answers as there are command-line words (words after the third are ignored) and
// asks for the rest, in order. An empty answer asks again. Ends the program with status 1 when
// standard input ends before an answer is given.
Answers getAnswers(const std::vector<std::string>& words, pc::Console& console);

}  // namespace hexconv
