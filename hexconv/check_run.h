#pragma once

#include <string>
#include <vector>

#include "converter.h"
#include "pc/byte_io.h"

namespace hexconv {

// hexconv --check: takes the source, the output and the format from the three words, reads the
// source exactly as the conversion does (the same decoder, looked on by the check), writes the
// check's report to `out` and makes no file. Returns 0 when the check found nothing; 1 when it
// found something or the conversion would fail (the report then names the conversion's message),
// 128 + N after signal N.
int runCheck(const std::vector<std::string>& words, const ConvertSettings& settings,
             pc::ByteSink& out);
// The same with the report on standard output; a report that cannot be written whole ends with
// status 1 and a line on standard error that says why.
int runCheck(const std::vector<std::string>& words, const ConvertSettings& settings);

}  // namespace hexconv
