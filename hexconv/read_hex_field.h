#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace hexconv {

namespace detail {
constexpr std::array<signed char, 256> makeDigitTable() {
    std::array<signed char, 256> table{};
    for (int c = 0; c < 256; ++c) {
        table[c] = c >= '0' && c <= '9'   ? static_cast<signed char>(c - '0')
                   : c >= 'A' && c <= 'F' ? static_cast<signed char>(c - 'A' + 10)
                   : c >= 'a' && c <= 'f' ? static_cast<signed char>(c - 'a' + 10)
                                          : -1;
    }
    return table;
}
inline constexpr std::array<signed char, 256> digitTable = makeDigitTable();
}  // namespace detail

// The value of a hex digit in either case, or -1 for any other character.
inline int hexDigitValue(char c) {
    return detail::digitTable[static_cast<unsigned char>(c)];
}

struct HexField {
    std::uint32_t value = 0;
    bool found = false;
};

// Takes the leading hex digits of the text (at most 128); the value is that of the last eight of
// them, earlier digits dropping out. No digit at the start gives 0, not found.
HexField readHexField(std::string_view text);

}  // namespace hexconv
