#pragma once

#include <cstdint>

#include "editor_state.h"

namespace binedit {

// Copies start..end to destination; a true copy whatever the overlap.
void moveBlock(Session& session, std::int32_t start, std::int32_t end, std::int32_t destination);
// Sets start..end to value. A refused positioning ends the program (status 1).
void fillBlock(Session& session, std::int32_t start, std::int32_t end, std::uint8_t value);
// Prints the low 16 bits of the sum of the bytes start..end. A refused positioning ends the
// program.
void checksumRange(Session& session, std::int32_t start, std::int32_t end);

}  // namespace binedit
