#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "pc/console.h"
#include "source_lines.h"
#include "work_buffer.h"

namespace hexconv {

enum class HexFormat { Intel, Motorola, Tektronix };

// The format that the first character of a format answer chooses, in either case: I, M or T.
// Nothing for any other character.
std::optional<HexFormat> formatChosenBy(const std::string& formatAnswer);

using Decoder = void (*)(SourceLines&, WorkBuffer&, BankState&, pc::Console&);
Decoder decoderFor(HexFormat format);

// The format's name in the check's report.
std::string_view formatName(HexFormat format);

}  // namespace hexconv
