#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "linux_options.h"
#include "program_exit.h"

namespace pc {

// What a program's main hands to runProgram. Nothing here is built before the memory reserve is
// taken: the usage and the words are made by the frame when it needs them.
struct ProgramFrame {
    std::string_view name;
    std::span<const KnownLinuxOption> options;
    std::string (*usage)();
    // The command line's words; null for the arguments as they stand.
    std::vector<std::string> (*words)(int argc, char** argv) = nullptr;
    // Where a program keeps memory back so that running out of it still gets its message out: the
    // step that takes the reserve (false when the system refuses it) and the message, which goes
    // to standard output. Null and empty where a program has none.
    bool (*keepMemoryReserve)() = nullptr;
    std::string_view outOfMemory = {};
};

// The frame of every program's main: the signal handlers, the memory reserve where there is one,
// the Linux options (--help, --version and unusable options are answered here), then `body` with
// the options that remain. A pc::ProgramExit from the body ends it with its status; running out of
// memory, with the frame's message where it has one, ends it with ExitFailure; any other exception
// with a line "<name>: <what>" on standard error and ExitFailure. A terminating signal that arrived
// at any moment before the end, once all that is cleaned up, ends the program by that signal
// (endRun), so that the shell sees a death by signal.
int runProgram(const ProgramFrame& frame, int argc, char** argv,
               const std::function<int(const LinuxOptions& options)>& body);

}  // namespace pc
