#pragma once

#include <memory>
#include <string>

#include "pc/byte_io.h"

namespace binedit {

// The printer device: BINEDIT_PRINTER's file or device when the variable is set (appended to),
// otherwise the print spooler lpr, started directly, reading the listing from a pipe. Nothing when
// neither can be reached.
std::unique_ptr<pc::ByteSink> openPrinter(const char* printerPath);

}  // namespace binedit
