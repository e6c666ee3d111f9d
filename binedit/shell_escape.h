#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "editor_state.h"

namespace binedit {

// The words of a shell escape line: split at spaces, tabs and commas, at most 15.
std::vector<std::string> shellWords(std::string_view text);

// Runs the program named by the first word with the others as its arguments and waits for it; the
// terminal is handed over meanwhile. Its exit status is not looked at.
void shellEscape(Session& session, std::string_view text);

}  // namespace binedit
