#include "read_hex_field.h"

#include <cstddef>

#include "image/hex_digits.h"

namespace hexconv {
namespace {
constexpr std::size_t MaxDigits = 128;

}  // namespace

HexField readHexField(std::string_view text) {
    HexField field;
    for (std::size_t i = 0; i < text.size() && i < MaxDigits; ++i) {
        int digit = image::hexDigitValue(text[i]);
        if (digit < 0) break;
        // Shifting in 32 bits keeps the last eight digits only.
        field.value = (field.value << 4) | static_cast<std::uint32_t>(digit);
        field.found = true;
    }
    return field;
}

}  // namespace hexconv
