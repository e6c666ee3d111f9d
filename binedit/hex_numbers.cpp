/*
 * Parses hexadecimal command fields with one shared helper that adds up leading digits until a
 * non-digit or the digit limit.
 */
#include "hex_numbers.h"

#include "image/hex_digits.h"

namespace binedit {
namespace {

std::uint32_t leadingHex(std::string_view field, std::size_t maxDigits) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < field.size() && i < maxDigits; ++i) {
        int digit = image::hexDigitValue(field[i]);
        if (digit < 0) break;
        // With eight digits the value can pass the int32 range, and hexToLong's cast then makes it
        // negative; FFFFFFFF gives -1.
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return value;
}

}  // namespace

std::int32_t hexToLong(std::string_view field) {
    return static_cast<std::int32_t>(leadingHex(field, 8));
}

std::uint16_t hexToWord(std::string_view field) {
    return static_cast<std::uint16_t>(leadingHex(field, 4));
}

}  // namespace binedit
