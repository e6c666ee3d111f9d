/*
 * Writes values in upper-case hex; hexWord gives the high byte's digits, then the low byte's:
 * 01FFH gives "01FF".
 */
#include "hex_digits.h"

namespace image {

std::string hexByte(std::uint8_t value) {
    static constexpr char digits[] = "0123456789ABCDEF";
    return {digits[value >> 4], digits[value & 0x0F]};
}

std::string hexWord(std::uint16_t value) {
    return hexByte(static_cast<std::uint8_t>(value >> 8)) +
           hexByte(static_cast<std::uint8_t>(value & 0xFF));
}

}  // namespace image
