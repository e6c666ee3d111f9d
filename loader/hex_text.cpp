#include "hex_text.h"

namespace loader {
namespace {

char digitAt(std::string_view text, std::size_t position) {
    return position < text.size() ? text[position] : '0';
}

// Sums the valid digits of the first `width` positions; every bad digit clears `allValid`.
unsigned parseChecked(std::string_view text, std::size_t width, bool& allValid) {
    unsigned value = 0;
    for (std::size_t i = 0; i < width; ++i) {
        int digit = hexDigitValue(digitAt(text, i));
        if (digit < 0) {
            allValid = false;
            digit = 0;
        }
        value = value * 16 + static_cast<unsigned>(digit);
    }
    return value;
}

}  // namespace

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::uint8_t ParseHexByte(std::string_view text) {
    bool ignored = true;
    return static_cast<std::uint8_t>(parseChecked(text, 2, ignored));
}

std::uint16_t ParseHexWord(std::string_view text) {
    bool valid = true;
    auto value = static_cast<std::uint16_t>(parseChecked(text, 4, valid));
    if (!valid) throw BadHexWord{};
    return value;
}

std::uint8_t ParseHexByteChecked(std::string_view text, bool& HexDigitsOk) {
    return static_cast<std::uint8_t>(parseChecked(text, 2, HexDigitsOk));
}

std::uint16_t ParseHexWordChecked(std::string_view text, bool& HexDigitsOk) {
    return static_cast<std::uint16_t>(parseChecked(text, 4, HexDigitsOk));
}

std::string FormatHexByte(std::uint8_t value) {
    static constexpr char digits[] = "0123456789ABCDEF";
    return {digits[value >> 4], digits[value & 0x0F]};
}

std::string FormatHexWord(std::uint16_t value) {
    return FormatHexByte(static_cast<std::uint8_t>(value >> 8)) +
           FormatHexByte(static_cast<std::uint8_t>(value & 0xFF));
}

}  // namespace loader
