#pragma once

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "program_exit.h"

namespace pc {

// A Linux option a program knows, named with its two dashes ("--fill"). One that takes a value
// gets it from the next word (--fill FF) or after an equals sign (--fill=FF).
struct KnownLinuxOption {
    std::string_view name;
    bool takesValue = false;
};

// The command line with its Linux options taken out.
struct LinuxOptions {
    std::vector<std::string> words;                          // the DOS words, in their order
    std::vector<std::pair<std::string, std::string>> given;  // option and value, in their order
    std::string error;  // why the line cannot be used (unknown option, missing value); or empty

    bool has(std::string_view name) const;
    // The value of the last one given, or nothing when the option is absent.
    std::optional<std::string> value(std::string_view name) const;
};

// Takes every word that begins with two dashes out of the words, wherever it stands; a lone "--"
// ends the options, so that the words after it are DOS words even when they begin with dashes.
// A single "-" and words like "-05" are DOS words. Stops at the first unusable option.
LinuxOptions takeLinuxOptions(const std::vector<std::string>& words,
                              std::span<const KnownLinuxOption> known);

// --help and --version, which every program knows.
inline constexpr KnownLinuxOption HelpOption{"--help"};
inline constexpr KnownLinuxOption VersionOption{"--version"};

// Exit statuses of the Linux options.
inline constexpr int ExitUsageShown = ExitSuccess;
inline constexpr int ExitOptionFailed = ExitFailure;  // the help or version could not be written
inline constexpr int ExitBadOption = ExitUsage;

// The version of the tools, set by the build.
std::string_view toolVersion();

// Acts on what every program does alike: an unusable option gets one line on `err` naming it and
// pointing to --help (status 2); --help writes `usage` and --version the program's name and
// version to `out` (status 0). Returns nothing when the program should go on with its DOS words.
std::optional<int> answerCommonOptions(const LinuxOptions& options, std::string_view program,
                                       std::string_view usage, std::ostream& out,
                                       std::ostream& err);

}  // namespace pc
