#pragma once

#include <cstdint>

#include "editor_state.h"

namespace binedit {

// The full-screen hex and character editor of the E command, from start's line.
void editFile(Session& session, std::int32_t start, std::int32_t fileLength);

}  // namespace binedit
