#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace image {

namespace detail {
// Every character's value as a hex digit, -1 for the others: the downloads and conversions (and
// their checks over large files) convert every digit of every record.
constexpr std::array<signed char, 256> makeDigitTable() {
    std::array<signed char, 256> table{};
    for (int c = 0; c < 256; ++c) {
        table[static_cast<std::size_t>(c)] =
            static_cast<signed char>(c >= '0' && c <= '9'   ? c - '0'
                                     : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                     : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                            : -1);
    }
    return table;
}
inline constexpr std::array<signed char, 256> digitTable = makeDigitTable();
}  // namespace detail

// The value of a hex digit in either case, or -1 for any other character.
inline int hexDigitValue(char c) {
    return detail::digitTable[static_cast<unsigned char>(c)];
}

// Two and four upper-case digits: "0A", "01FF".
std::string hexByte(std::uint8_t value);
std::string hexWord(std::uint16_t value);

}  // namespace image
