#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "editor_state.h"

namespace binedit {

// Prints "\n" and the six-digit address of every position from start to end where the pattern
// begins. Matches may overlap; a pattern that would run past the end of the file is no match there;
// an empty pattern matches everywhere.
void searchRange(Session& session, std::int32_t start, std::int32_t end, std::string_view pattern);

// The byte pattern of the B command: up to seven two-character hex pairs, ending before the first
// pair that reads as zero.
std::string hexToPattern(std::string_view text);

}  // namespace binedit
