#pragma once

#include <string>
#include <vector>

#include "pc/console.h"

namespace hexconv {

// One whole run: banner, answers, decoding and the output file. Returns the exit status; may end
// earlier by throwing pc::ProgramExit.
int runConverter(const std::vector<std::string>& words, pc::Console& console);

}  // namespace hexconv
