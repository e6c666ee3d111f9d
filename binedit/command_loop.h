#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "editor_state.h"

namespace binedit {

// Exit statuses.
inline constexpr int ExitSuccess = 0;
inline constexpr int ExitFileError = 1;
inline constexpr int ExitCommandError = 2;

// Start-up: the file name from the words of the command line or the prompt, the file opened and
// measured, the screen cleared and the summary shown. Ends the program (pc::ProgramExit) on
// failure.
void startUp(Session& session, const std::vector<std::string>& words);

void showSummary(Session& session);

// Carries out one command line. Q ends the program through pc::ProgramExit.
void runCommandLine(Session& session, std::string_view line);

// The prompt and its commands until Q or the end of input. Before each command the file is
// measured again: a length another program changed is said and used from then on.
void commandLoop(Session& session);

// The end of every run: the file closed (a failure is said, and a successful run then ends with
// status 1) and, on a terminal, the cursor left at the start of a fresh line. Returns the status.
int finishSession(Session& session, int status);

}  // namespace binedit
