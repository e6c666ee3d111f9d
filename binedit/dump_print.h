#pragma once

#include <cstdint>

#include "editor_state.h"

namespace binedit {

// Shows the bytes from start's 16-byte line up to end as hex lines; ESC between lines stops it.
// An end below the start's line shows no lines.
void dumpRange(Session& session, std::int32_t start, std::int32_t end);
// The same lines to the printer, with bare line feeds; the header and errors on the screen.
void printRange(Session& session, std::int32_t start, std::int32_t end);

}  // namespace binedit
