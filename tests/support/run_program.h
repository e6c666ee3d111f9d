#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

struct ProgramRun {
    std::string out;   // standard output, byte for byte
    std::string err;   // standard error
    int status = -1;   // exit status, or 128 + signal when it was killed
    int killedBy = 0;  // the signal it died of, or 0 when it exited
    bool timedOut = false;
};

struct ProgramCall {
    std::string path;               // the executable
    std::vector<std::string> args;  // without the program name
    std::string input;              // fed to standard input, then closed
    std::vector<std::pair<std::string, std::string>>
        env;                       // added to (or replacing in) the environment
    std::string workingDirectory;  // empty: the current one
    int timeoutSeconds = 20;       // killed after that: a hang is a failure
    int signalNumber = 0;          // sent once, signalAfterMs after the start
    int signalAfterMs = 0;
    // When set, the signal goes instead as soon as this holds: an event the program shows (a line
    // of its output so far, a trace line, a byte on the board), never a time.
    std::function<bool(const ProgramRun& soFar)> signalWhen = nullptr;
    // The program leads a process group of its own, and the signal goes to the whole group, as a
    // terminal sends Ctrl C to its foreground job.
    bool signalToGroup = false;
};

// Runs a built program in stream mode (pipes on all three standard streams), without core files.
ProgramRun runProgram(const ProgramCall& call);
// The same with its standard output on /dev/full, where every write fails for want of space.
ProgramRun runIntoFullDevice(const ProgramCall& call);

// A program started with pipes on its three standard streams: this side's ends of them.
struct PipedProgram {
    int pid = -1;  // -1 when it could not be started
    int in = -1;   // its standard input, to write
    int out = -1;  // its standard output and error, to read
    int err = -1;
};
// Starts the program of `call` (its input, time limit and signal are the caller's business).
PipedProgram startPiped(const ProgramCall& call);
// Waits for a started program to end and notes in `run` how it ended.
void waitForEnd(int pid, ProgramRun& run);

// Reads a whole file (empty when missing).
std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);

}  // namespace testsupport
