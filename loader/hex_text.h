#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace loader {

// A character in a field read with ParseHexWord that is not a hex digit. The download that read the
// field reports it and ends the program.
struct BadHexWord {};

// Converters of the loader's hex text. Each looks at the first two or four characters of its text
// only; a position beyond the end of the text counts as the digit 0.
std::uint8_t ParseHexByte(std::string_view text);
std::uint16_t ParseHexWord(std::string_view text);  // throws BadHexWord
std::uint8_t ParseHexByteChecked(std::string_view text, bool& HexDigitsOk);
std::uint16_t ParseHexWordChecked(std::string_view text, bool& HexDigitsOk);
std::string FormatHexByte(std::uint8_t value);
std::string FormatHexWord(std::uint16_t value);

}  // namespace loader
