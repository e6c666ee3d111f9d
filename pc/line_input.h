#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "console.h"

namespace pc {

struct EchoedLine {
    std::string text;
    bool inputEnded = false;  // the input ran out before Enter; `text` holds what was typed
};

// The system's line input with echo: characters from 20H up are echoed and kept (up to `capacity`,
// past which a key rings the bell and is dropped), Backspace takes one back, an extended key types
// nothing and other control characters are ignored. Enter, and the end of the input, end the line
// with a line end on the screen.
EchoedLine readEchoedLine(Console& console, std::size_t capacity);

}  // namespace pc
