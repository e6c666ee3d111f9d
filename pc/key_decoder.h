#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "byte_io.h"
#include "key_codes.h"

namespace pc {

struct KeySequence {
    std::string bytes;  // what the terminal sends, starting with ESC
    std::uint8_t scanCode;
    // False for a key the PC reads as one plain code, scanCode itself (the keypad's Enter).
    bool extended = true;
};

// How long to wait after ESC for the rest of a sequence before taking ESC as a key of its own.
inline constexpr int EscapeWaitMs = 30;

// Reads one keystroke of a terminal from `source` and turns it into PC key codes: one code, 00H and
// a scan code for a known sequence, or nothing for a keystroke the PC keyboard has no code for (an
// unknown sequence is read to its end and dropped whole, so none of its characters arrive as keys).
// The terminal's Backspace (7FH or 08H) becomes 08H. Returns false at the end of input.
bool decodeKeystroke(ByteSource& source, const std::vector<KeySequence>& table,
                     std::vector<std::uint8_t>& codes);

}  // namespace pc
