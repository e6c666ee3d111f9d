#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace binedit {

struct StartedProgram {
    pid_t pid = -1;  // -1 when no candidate could be started
    int error = 0;   // errno of the last failed start
};

// Starts a program directly (fork and exec, no shell). The candidates are tried in order as the
// program's file; the next one only when the file does not exist. With `searchPath` a name without
// a slash is looked up in PATH. `stdinFd` >= 0 becomes the program's standard input.
StartedProgram startProgram(const std::vector<std::string>& candidates,
                            const std::vector<std::string>& arguments, bool searchPath,
                            int stdinFd = -1);

// Waits for the program's end, through interruptions; returns its wait status.
int waitForProgram(pid_t pid);

}  // namespace binedit
