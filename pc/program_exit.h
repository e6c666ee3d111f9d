#pragma once

namespace pc {

// Exit statuses every program shares; a program names its own meanings of them.
inline constexpr int ExitSuccess = 0;
inline constexpr int ExitFailure = 1;
inline constexpr int ExitUsage = 2;  // a command line the program cannot use

// Thrown to end the program from deep inside an operation. main() catches it, so that the port is
// released, files are flushed and the terminal is restored on every way out.
struct ProgramExit {
    int status;
};

}  // namespace pc
