#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "editor_state.h"

namespace binedit {

// Says one line of binedit's own (never one of the DOS texts) on standard error, after everything
// the screen was given. In a terminal that binedit draws and standard error shares, the line goes
// into the screen instead, below what stands there: the next drawing would paint over a line
// written beside it.
void sayOwnLine(Session& session, std::string_view line);

// The file name as an own line shows it: control bytes as "?", so that a name cannot drive the
// terminal.
std::string shownName(std::string_view name);

// An address as the user types it back: upper-case hex, at least six digits.
std::string hexAddress(std::int64_t address);

}  // namespace binedit
