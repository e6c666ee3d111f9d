#pragma once

#include <string>
#include <vector>

#include "loader_state.h"
#include "pc/console.h"

namespace loader {

// The command tail split into words at every character of code 20H or below; there is no quoting.
std::vector<std::string> splitCommandTail(int argc, char** argv);

// Scans P2 to Pn for the delay options -00 to -09: each one found sets DelaySetting and writes its
// line, so the last one wins. Starts with an empty line.
void SelectDelay(const std::vector<std::string>& words, LoaderState& state, pc::Console& console);

}  // namespace loader
