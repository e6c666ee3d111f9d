#include "hex_text.h"

#include <array>

namespace loader {
namespace {

// Every character's value as a hex digit, -1 for the others: the downloads (and the dry runs of
// --check over large files) convert every digit of every record.
constexpr std::array<signed char, 256> digitValues = [] {
    std::array<signed char, 256> table{};
    for (int c = 0; c < 256; ++c) {
        table[static_cast<std::size_t>(c)] =
            static_cast<signed char>(c >= '0' && c <= '9'   ? c - '0'
                                     : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                     : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                            : -1);
    }
    return table;
}();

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
    return digitValues[static_cast<unsigned char>(c)];
}

std::uint8_t ParseHexByte(std::string_view text) {
    if (text.size() >= 2) {
        int high = hexDigitValue(text[0]);
        int low = hexDigitValue(text[1]);
        return static_cast<std::uint8_t>((high < 0 ? 0 : high) * 16 + (low < 0 ? 0 : low));
    }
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
