#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "run_program.h"

namespace testsupport {

// A built program in stream mode, driven step by step: the test writes its input when it chooses
// and reads its output until an expected text shows, so that it can change the program's files
// between two commands.
class StepwiseProgram {
  public:
    StepwiseProgram(const std::string& path, const std::vector<std::string>& args,
                    const std::string& workingDirectory,
                    const std::vector<std::pair<std::string, std::string>>& env = {});
    ~StepwiseProgram();
    StepwiseProgram(const StepwiseProgram&) = delete;
    StepwiseProgram& operator=(const StepwiseProgram&) = delete;

    pid_t pid() const { return pid_; }
    void send(const std::string& input);
    // Ends its standard input, as a finished script or /dev/null does.
    void closeInput();
    // Standard output as far as the waits have read it.
    const std::string& output() const { return run_.out; }
    // Reads until standard output holds `text` behind what earlier waits found; false when the
    // program ends or the time limit passes first (a hang is a failure).
    bool waitForOutput(const std::string& text, int timeoutSeconds = 20);
    // Closes the input, reads both outputs to their end and waits for the program.
    ProgramRun finish(int timeoutSeconds = 20);

  private:
    // Reads what is there, waiting up to `waitMs`; false once both outputs are closed.
    bool readSome(int waitMs);

    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    int err_ = -1;
    std::size_t searchedTo_ = 0;
    ProgramRun run_;
};

}  // namespace testsupport
