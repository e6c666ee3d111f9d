/*
 * Builds one dump line in an 80-byte buffer and appends it to the caller's string. The padding
 * keeps the character part at column 58 for any count: 8 address characters, plus 48 hex
 * characters, plus 2 for either the "--" or the padding spaces.
 */
#include "hex_line.h"

namespace binedit {
namespace {
constexpr char Digits[] = "0123456789ABCDEF";
}

void appendHexLine(std::string& out, std::int64_t address, const std::uint8_t* bytes, int count) {
    char line[80];
    char* p = line;
    // Only six digits are shown, so address 1234567H prints as 234567.
    auto low24 = static_cast<std::uint32_t>(address) & 0xFFFFFFu;
    for (int shift = 20; shift >= 0; shift -= 4) *p++ = Digits[(low24 >> shift) & 0xF];
    *p++ = ' ';
    *p++ = ' ';
    for (int k = 0; k < 16; ++k) {
        // The separator appears only when there are at least eight bytes. Lines of seven or fewer
        // get the two spaces below instead, so the characters still start at 58.
        if (k == 8 && count >= 8) {
            *p++ = '-';
            *p++ = '-';
        }
        // Missing bytes become three spaces each, so a short line's character part does not move
        // left.
        if (k < count) {
            *p++ = Digits[bytes[k] >> 4];
            *p++ = Digits[bytes[k] & 0xF];
            *p++ = ' ';
        } else {
            *p++ = ' ';
            *p++ = ' ';
            *p++ = ' ';
        }
    }
    if (count <= 7) {
        *p++ = ' ';
        *p++ = ' ';
    }
    for (int k = 0; k < count; ++k)
        *p++ = (bytes[k] >= 0x20 && bytes[k] <= 0x7E) ? static_cast<char>(bytes[k]) : '.';
    out.append(line, static_cast<std::size_t>(p - line));
}

}  // namespace binedit
