/*
 * Converts between the loader's hex text and byte or word values. Parsing reads a fixed width of
 * two or four characters and reads positions past the end as '0'. The parsers differ only in what
 * they do with a character that is not a hex digit. ParseHexByte reads it as 0 and says nothing.
 * ParseHexWord throws BadHexWord. The Checked forms read it as 0 and clear the caller's flag.
 * Formatting is left to the image helpers.
 */
#include "hex_text.h"

#include "image/hex_digits.h"

namespace loader {
namespace {

// Padding goes on the right, so a short field reads as if trailing zeros followed: "F" read as a
// byte is "F0", that is 240.
char digitAt(std::string_view text, std::size_t position) {
    return position < text.size() ? text[position] : '0';
}

// Sums the valid digits of the first `width` positions; every bad digit clears `allValid`.
unsigned parseChecked(std::string_view text, std::size_t width, bool& allValid) {
    unsigned value = 0;
    for (std::size_t i = 0; i < width; ++i) {
        int digit = image::hexDigitValue(digitAt(text, i));
        // A bad digit still takes its place as 0, so the other digits keep their weights.
        if (digit < 0) {
            allValid = false;
            digit = 0;
        }
        // Each digit shifts the value one hex place: "1A" gives 1 * 16 + 10 = 26.
        value = value * 16 + static_cast<unsigned>(digit);
    }
    return value;
}

}  // namespace

std::uint8_t ParseHexByte(std::string_view text) {
    // With two or more characters this gives the same value as the padded path below; bad digits
    // count as 0 either way.
    if (text.size() >= 2) {
        int high = image::hexDigitValue(text[0]);
        int low = image::hexDigitValue(text[1]);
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

// The flag is only ever cleared, never set, so the caller starts it as true and can share it over
// several fields to learn whether any of them was bad.
std::uint8_t ParseHexByteChecked(std::string_view text, bool& HexDigitsOk) {
    return static_cast<std::uint8_t>(parseChecked(text, 2, HexDigitsOk));
}

std::uint16_t ParseHexWordChecked(std::string_view text, bool& HexDigitsOk) {
    return static_cast<std::uint16_t>(parseChecked(text, 4, HexDigitsOk));
}

std::string FormatHexByte(std::uint8_t value) {
    return image::hexByte(value);
}

std::string FormatHexWord(std::uint16_t value) {
    return image::hexWord(value);
}

}  // namespace loader
