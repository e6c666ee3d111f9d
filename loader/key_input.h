#pragma once

#include <cstdint>
#include <optional>

#include "pc/console.h"

namespace loader {

// A key read in which a terminal hang-up counts as the end of input: the loader's key waits then go
// on as they do at the end of a script, while SIGINT and SIGTERM still end the program.
std::optional<std::uint8_t> readKeyOrEnd(pc::Console& console);

}  // namespace loader
