/*
 * Lets a test drive a program started by startPiped step by step: writing input, waiting for
 * expected output, and then finishing. readSome does one poll over both outputs and appends what
 * it reads to run_. waitForOutput repeats it until the text appears past the last match. finish
 * closes the input, drains both outputs and reaps the program. The destructor kills and reaps a
 * program that finish did not end.
 */
#include "stepwise_program.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace testsupport {

StepwiseProgram::StepwiseProgram(const std::string& path, const std::vector<std::string>& args,
                                 const std::string& workingDirectory,
                                 const std::vector<std::pair<std::string, std::string>>& env) {
    // Only the path, arguments, directory and environment are used; time limits come from the wait
    // calls.
    ProgramCall call;
    call.env = env;
    call.path = path;
    call.args = args;
    call.workingDirectory = workingDirectory;
    const PipedProgram program = startPiped(call);
    pid_ = program.pid;
    in_ = program.in;
    out_ = program.out;
    err_ = program.err;
}

StepwiseProgram::~StepwiseProgram() {
    // A pid of -1 from a failed start or after finish is skipped, since kill(-1, ...) would signal
    // every process it may.
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    for (int fd : {in_, out_, err_})
        if (fd >= 0) close(fd);
}

void StepwiseProgram::send(const std::string& input) {
    std::size_t done = 0;
    while (in_ >= 0 && done < input.size()) {
        ssize_t n = write(in_, input.data() + done, input.size() - done);
        // EINTR retries; any other error or a zero write gives up silently, for example after the
        // program has exited.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

void StepwiseProgram::closeInput() {
    if (in_ >= 0) close(in_);
    in_ = -1;
}

bool StepwiseProgram::readSome(int waitMs) {
    if (out_ < 0 && err_ < 0) return false;
    pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
    // An interrupted poll counts as still open, so callers simply try again.
    if (poll(fds, 2, waitMs) < 0) return errno == EINTR;
    char buffer[65536];
    for (int i = 0; i < 2; ++i) {
        if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
        int& fd = i == 0 ? out_ : err_;
        ssize_t n = read(fd, buffer, sizeof buffer);
        // End of file or an error closes that output, and readSome reports false once both are
        // closed.
        if (n <= 0) {
            close(fd);
            fd = -1;
        } else {
            (i == 0 ? run_.out : run_.err).append(buffer, static_cast<std::size_t>(n));
        }
    }
    return true;
}

bool StepwiseProgram::waitForOutput(const std::string& text, int timeoutSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    for (;;) {
        // Matches only count past the previous one: for output "ok\nok\n", waiting for "ok" finds
        // offsets 0 and then 3, and a third wait needs more output.
        std::size_t at = run_.out.find(text, searchedTo_);
        if (at != std::string::npos) {
            searchedTo_ = at + text.size();
            return true;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        deadline - std::chrono::steady_clock::now())
                        .count();
        if (left <= 0 || !readSome(static_cast<int>(left))) return false;
    }
}

ProgramRun StepwiseProgram::finish(int timeoutSeconds) {
    // Closing input first lets a program that reads to end of file finish.
    closeInput();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        deadline - std::chrono::steady_clock::now())
                        .count();
        if (left <= 0) {
            run_.timedOut = true;
            kill(pid_, SIGKILL);
            break;
        }
        // A poll that times out returns true, so the loop comes back round to the deadline check.
        if (!readSome(static_cast<int>(left))) break;
    }
    waitForEnd(pid_, run_);
    // Marks it reaped so the destructor neither kills nor waits again.
    pid_ = -1;
    return run_;
}

}  // namespace testsupport
