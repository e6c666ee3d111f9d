#pragma once

#include <cstdint>
#include <string_view>

namespace hexconv {

struct HexField {
    std::uint32_t value = 0;
    bool found = false;
};

// Takes the leading hex digits of the text (at most 128); the value is that of the last eight of
// them, earlier digits dropping out. No digit at the start gives 0, not found.
HexField readHexField(std::string_view text);

}  // namespace hexconv
