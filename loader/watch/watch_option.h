#pragma once

#include <optional>
#include <string>

#include "loader/dispatch.h"
#include "pc/linux_options.h"
#include "watch_loop.h"

namespace loader {

inline constexpr pc::KnownLinuxOption WatchOption{"--watch"};
inline constexpr pc::KnownLinuxOption DeltaOption{"--delta"};

// Why the command line cannot be watched, as one line for standard error without the program's
// name ("--delta needs --watch"); nothing when it can (or when it asks for no watch at all).
std::optional<std::string> watchRefusal(const pc::LinuxOptions& options);

// The watch as runLoader's download.
DownloadRunner watchRunner(WatchSettings settings);

}  // namespace loader
