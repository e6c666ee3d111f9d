#pragma once

#include <optional>
#include <string>
#include <vector>

#include "loader/loader_state.h"
#include "pc/byte_io.h"

namespace loader {

enum class CheckMode {
    Check,   // --check: a dry run and its report, nothing else
    Strict,  // --strict: the dry run first; the download only when it finds nothing
};

// Runs the download that the DOS words ask for as a dry run: the same download code against a
// board that is no port (nothing is opened, nothing paced), with the check looking on. --check
// writes the report to `out` and returns its status (0 nothing found, 1 something found or the
// download would fail). --strict returns nothing when the check found nothing, so that the
// download runs as usual; otherwise the report goes to `errors` and the status is 1. Words that
// ask for no download get one line on `errors` and status 2. A termination signal arrives as
// pc::ProgramExit.
std::optional<int> runCheckOption(const std::vector<std::string>& words, CheckMode mode,
                                  const BuildConstants& build, pc::ByteSink& out,
                                  pc::ByteSink& errors);
// The same with the report on standard output and the lines on standard error; a report that
// cannot be written whole ends with status 1 and a line on standard error that says why.
std::optional<int> runCheckOption(const std::vector<std::string>& words, CheckMode mode,
                                  const BuildConstants& build);

}  // namespace loader
