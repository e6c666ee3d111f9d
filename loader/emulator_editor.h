#pragma once

#include <optional>
#include <string>

#include "diagnostics.h"
#include "loader/link/port_link.h"
#include "loader_state.h"
#include "pc/console.h"

namespace loader {

// The "/" mode: a clear screen, the editor's box, then the VELMIR> prompt with the E, F and "."
// commands until "." or the end of input. Every byte typed or filled goes to the board through
// `link`; on an early end (a signal, a lost port, reported to `diagnostics`) the board gets a
// release attempt before the exit goes on.
void EditEmulator(pc::Console& console, PortLink& link, LoaderState& state,
                  Diagnostics& diagnostics);

// The prompt's line input: echoes what it keeps, Backspace takes back the last character, Enter
// ends the line with a line end. Nothing at the end of input.
std::optional<std::string> readCommandLine(pc::Console& console);

}  // namespace loader
