#include "stepwise_program.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace testsupport {

StepwiseProgram::StepwiseProgram(const std::string& path, const std::vector<std::string>& args,
                                 const std::string& workingDirectory) {
    int inPipe[2], outPipe[2], errPipe[2];
    if (pipe(inPipe) != 0 || pipe(outPipe) != 0 || pipe(errPipe) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
        dup2(inPipe[0], 0);
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        for (int fd : {inPipe[0], inPipe[1], outPipe[0], outPipe[1], errPipe[0], errPipe[1]})
            close(fd);
        if (chdir(workingDirectory.c_str()) != 0) _exit(126);
        std::vector<char*> argv{const_cast<char*>(path.c_str())};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(path.c_str(), argv.data());
        _exit(127);
    }
    close(inPipe[0]);
    close(outPipe[1]);
    close(errPipe[1]);
    in_ = inPipe[1];
    out_ = outPipe[0];
    err_ = errPipe[0];
    signal(SIGPIPE, SIG_IGN);
}

StepwiseProgram::~StepwiseProgram() {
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
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

bool StepwiseProgram::readSome(int waitMs) {
    if (out_ < 0 && err_ < 0) return false;
    pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
    if (poll(fds, 2, waitMs) < 0) return errno == EINTR;
    char buffer[65536];
    for (int i = 0; i < 2; ++i) {
        if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
        int& fd = i == 0 ? out_ : err_;
        ssize_t n = read(fd, buffer, sizeof buffer);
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
    if (in_ >= 0) close(in_);
    in_ = -1;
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
        if (!readSome(static_cast<int>(left))) break;
    }
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    run_.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run_;
}

}  // namespace testsupport
