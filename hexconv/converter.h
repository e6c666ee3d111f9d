#pragma once

#include <string>
#include <vector>

#include "pc/byte_io.h"
#include "pc/console.h"

namespace hexconv {

// One whole run: banner, answers, decoding and the output file. Returns the exit status on every
// way out, a termination signal (128 + its number) and a failed allocation (1) included. Messages
// that are the program's own and not part of its screen go to `errors`.
int runConverter(const std::vector<std::string>& words, pc::Console& console, pc::ByteSink& errors);

}  // namespace hexconv
