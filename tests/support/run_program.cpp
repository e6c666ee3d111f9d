/*
 * Starts a test program as a child process with pipes on its standard input, output and error, and
 * records what it wrote and how it ended. startPiped forks and execs the program, and waitForEnd
 * reaps it. runProgram joins the two with a poll loop that feeds the input without blocking and
 * reads both outputs to their end. The same loop sends the optional signal, either at a time or
 * once a condition on the output so far holds, and kills the program at the deadline.
 * runIntoFullDevice reuses runProgram through a shell that points standard output at /dev/full.
 */
#include "run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

// execv hands the program this process's environment, including the entries the child set with
// setenv just before.
extern char** environ;

namespace testsupport {

PipedProgram startPiped(const ProgramCall& call) {
    int inPipe[2], outPipe[2], errPipe[2];
    // A start that fails returns a PipedProgram with pid -1, which callers test for.
    if (pipe(inPipe) != 0 || pipe(outPipe) != 0 || pipe(errPipe) != 0) return {};
    pid_t pid = fork();
    if (pid < 0) {
        for (int fd : {inPipe[0], inPipe[1], outPipe[0], outPipe[1], errPipe[0], errPipe[1]})
            close(fd);
        return {};
    }
    if (pid == 0) {
        // Leading a group of its own lets kill(-pid) reach the program and every child it starts.
        if (call.signalToGroup) setpgid(0, 0);
        // A program that dies of SIGQUIT leaves no core file behind.
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        // After the dup2 calls all six original ends are closed, so only 0, 1 and 2 remain; a
        // child still holding its own stdin's write end would never see end of file.
        dup2(inPipe[0], 0);
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        for (int fd : {inPipe[0], inPipe[1], outPipe[0], outPipe[1], errPipe[0], errPipe[1]})
            close(fd);
        for (const auto& [name, value] : call.env) setenv(name.c_str(), value.c_str(), 1);
        // Status 126 reports a working directory it could not enter, and 127 a failed exec.
        if (!call.workingDirectory.empty() && chdir(call.workingDirectory.c_str()) != 0) _exit(126);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(call.path.c_str()));
        for (const auto& a : call.args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(call.path.c_str(), argv.data());
        _exit(127);
    }
    // Set on both sides, so that a signal to the group cannot come before the group exists.
    if (call.signalToGroup) setpgid(pid, pid);
    close(inPipe[0]);
    close(outPipe[1]);
    close(errPipe[1]);
    // A write to a program that has exited then fails with EPIPE instead of killing the test
    // process.
    signal(SIGPIPE, SIG_IGN);
    return {pid, inPipe[1], outPipe[0], errPipe[0]};
}

void waitForEnd(int pid, ProgramRun& run) {
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    // For example, a program killed by SIGKILL (9) gets status 137 and killedBy 9.
    run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    run.killedBy = WIFSIGNALED(wstatus) ? WTERMSIG(wstatus) : 0;
}

ProgramRun runIntoFullDevice(const ProgramCall& call) {
    ProgramCall shell = call;
    shell.path = "/bin/sh";
    // The shell gets the program as $0 and its arguments as "$@"; exec replaces the shell, so the
    // pid and any signal belong to the program itself.
    shell.args = {"-c", "exec \"$0\" \"$@\" >/dev/full", call.path};
    shell.args.insert(shell.args.end(), call.args.begin(), call.args.end());
    return runProgram(shell);
}

ProgramRun runProgram(const ProgramCall& call) {
    const PipedProgram program = startPiped(call);
    if (program.pid < 0) return {};
    const pid_t pid = program.pid;
    // Without O_NONBLOCK, a large input could block on a full pipe while the program blocks
    // writing output nobody reads.
    fcntl(program.in, F_SETFL, O_NONBLOCK);

    ProgramRun run;
    std::size_t fed = 0;
    int inFd = program.in;
    // With no input, standard input is closed at once so the program sees end of file.
    if (call.input.empty()) {
        close(inFd);
        inFd = -1;
    }
    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + std::chrono::seconds(call.timeoutSeconds);
    const auto signalAt = start + std::chrono::milliseconds(call.signalAfterMs);
    // Signal number 0 means no signal, so it counts as already sent.
    bool signalled = call.signalNumber == 0;
    bool outOpen = true, errOpen = true;
    char buffer[65536];
    while (outOpen || errOpen) {
        // A descriptor of -1 makes poll skip that entry.
        pollfd fds[3] = {{outOpen ? program.out : -1, POLLIN, 0},
                         {errOpen ? program.err : -1, POLLIN, 0},
                         {inFd, POLLOUT, 0}};
        auto now = std::chrono::steady_clock::now();
        if (!signalled && (call.signalWhen ? call.signalWhen(run) : now >= signalAt)) {
            kill(call.signalToGroup ? -pid : pid, call.signalNumber);
            signalled = true;
        }
        // Waiting for an event looks again every few milliseconds.
        const auto nextLook = call.signalWhen ? now + std::chrono::milliseconds(5) : signalAt;
        // The wait runs to the deadline once the signal is sent, else to the earlier of the
        // deadline and the next signal check; with signalAfterMs 300 and 20 s, the first poll
        // waits at most 300 ms.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        (signalled ? deadline : std::min(deadline, nextLook)) - now)
                        .count();
        // When the signal time has come but the deadline has not, the loop goes round again so the
        // signal is sent at its top.
        if (!signalled && left <= 0 && now < deadline) continue;
        if (left <= 0) {
            run.timedOut = true;
            kill(pid, SIGKILL);
            break;
        }
        // EINTR just goes round again; any other poll error ends the reading.
        if (poll(fds, 3, static_cast<int>(left)) < 0 && errno != EINTR) break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) {
                ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
                // A read of zero (end of file) or an error marks that output closed.
                if (n <= 0) {
                    (i == 0 ? outOpen : errOpen) = false;
                } else {
                    (i == 0 ? run.out : run.err).append(buffer, static_cast<std::size_t>(n));
                }
            }
        }
        if (inFd >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
            ssize_t n = write(inFd, call.input.data() + fed, call.input.size() - fed);
            if (n > 0) fed += static_cast<std::size_t>(n);
            // A hard write error such as EPIPE counts all input as fed, so standard input gets
            // closed.
            if (n < 0 && errno != EAGAIN) fed = call.input.size();
            if (fed >= call.input.size()) {
                close(inFd);
                inFd = -1;
            }
        }
    }
    if (inFd >= 0) close(inFd);
    close(program.out);
    close(program.err);
    // Blocks until the child ends, which follows the SIGKILL on timeout.
    waitForEnd(pid, run);
    return run;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

void writeFile(const std::string& path, const std::string& bytes) {
    // An existing file is truncated, so it ends up holding exactly these bytes.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace testsupport
