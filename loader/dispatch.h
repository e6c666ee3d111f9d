#pragma once

#include <string>
#include <vector>

#include "loader_state.h"
#include "pc/byte_io.h"
#include "pc/console.h"

namespace loader {

// Exit statuses of the loader.
inline constexpr int ExitDone = 0;    // the operation completed (help asked for with no parameters)
inline constexpr int ExitFailed = 1;  // a download or the port failed
inline constexpr int ExitHelpShown = 2;  // the command line asked for nothing the loader can do

// The whole run after the console is set up: banner, command line, one operation. The loader's own
// messages (a port that cannot be used) go to `errors`. Returns the exit status; an early end from
// inside an operation arrives as pc::ProgramExit.
int runLoader(const std::vector<std::string>& words, pc::Console& console, pc::ByteSink& errors,
              LoaderState& state, const BuildConstants& build);

}  // namespace loader
