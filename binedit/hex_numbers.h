#pragma once

#include <cstdint>
#include <string_view>

namespace binedit {

// The leading hexadecimal digits of a field (at most 8), as a signed 32-bit number; 0 when there
// are none. Never an error: reading stops at the first character that is not a digit.
std::int32_t hexToLong(std::string_view field);
// The same with at most 4 digits, as a 16-bit number.
std::uint16_t hexToWord(std::string_view field);

}  // namespace binedit
