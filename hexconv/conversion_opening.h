#pragma once

#include <optional>
#include <string>

#include "hex_format.h"
#include "source_file.h"

namespace hexconv {

// What stops a conversion before it reads a record.
enum class OpeningFault {
    None,
    SourceNotFound,  // "Source file not found!"
    UnknownFormat,   // "Hex format type error!"
    OutputIsSource,  // creating the output would empty the source before a byte of it was read
};

// The conversion's opening checks, in the order it makes them; --check makes the same ones
// through here. Sets `format` when the answer names one.
OpeningFault checkOpening(const SourceFile& source, const std::string& formatAnswer,
                          const std::string& outputName, std::optional<HexFormat>& format);

}  // namespace hexconv
