#pragma once

#include <optional>
#include <string>
#include <vector>

#include "image/target.h"
#include "loader/loader_state.h"
#include "pc/byte_io.h"
#include "pc/linux_options.h"

namespace loader {

// The Linux options of the check: --check and --strict, and the target they check against.
inline constexpr pc::KnownLinuxOption CheckOption{"--check"};
inline constexpr pc::KnownLinuxOption StrictOption{"--strict"};
inline constexpr pc::KnownLinuxOption ChipOption{"--chip", true};
inline constexpr pc::KnownLinuxOption BoardOption{"--board", true};
inline constexpr pc::KnownLinuxOption CpuOption{"--cpu", true};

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
// With a target (--chip, --board, --cpu) the check holds the download's writes against it.
std::optional<int> runCheckOption(const std::vector<std::string>& words, CheckMode mode,
                                  const BuildConstants& build, pc::ByteSink& out,
                                  pc::ByteSink& errors, const image::Target& target = {});

// The target that --chip, --board and --cpu name (none given: an empty one); nothing after one
// line on standard error when a name is unknown or the options do not go together.
std::optional<image::Target> targetOfOptions(const pc::LinuxOptions& options,
                                             const BuildConstants& build);

// What the Linux options of the check ask for, with the report on standard output and the lines
// on standard error. Nothing when they ask for no check: the loader goes on. --chip, --board or
// --cpu with an unknown name, without --check, --strict or --watch, or --cpu for a processor whose
// vectors sit at the top without --chip: one line on standard error and status 2, nothing opened. A
// report that cannot be written whole ends with status 1 and a line on standard error that says
// why.
std::optional<int> runCheckOptions(const pc::LinuxOptions& options, const BuildConstants& build);

}  // namespace loader
