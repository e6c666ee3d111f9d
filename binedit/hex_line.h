#pragma once

#include <cstdint>
#include <string>

namespace binedit {

// Column of the character part of a hex line.
inline constexpr int CharacterColumn = 58;

// Appends the hex line of `count` bytes (0 to 16) at `address`: the low 24 bits of the address in
// six digits, the bytes in hex with "--" between the eighth and the ninth, and the bytes as
// characters from column 58 ("." for bytes outside 20H-7EH). No line end.
void appendHexLine(std::string& out, std::int64_t address, const std::uint8_t* bytes, int count);

}  // namespace binedit
