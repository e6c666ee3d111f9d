/*
 * Starts programs by fork and exec. The parent learns whether an exec failed through a
 * close-on-exec pipe. The child writes a full errno there only when no candidate could be run, so
 * reading end of file means an exec succeeded. Every child that was created is reaped through
 * waitForProgram, here on failure or by the caller after success.
 */
#include "start_program.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace binedit {

StartedProgram startProgram(const std::vector<std::string>& candidates,
                            const std::vector<std::string>& arguments, bool searchPath,
                            int stdinFd) {
    StartedProgram result;
    if (candidates.empty()) return result;
    // The child reports a failed exec through this pipe; a successful exec closes it unread.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        result.error = errno;
        return result;
    }
    // The argument arrays are built before fork, so the child only resets signals, redirects input
    // and calls exec.
    std::vector<std::vector<char*>> argvs;
    for (const auto& candidate : candidates) {
        std::vector<char*> argv;
        // exec takes char*, but it does not change the strings; they live until the exec.
        argv.push_back(const_cast<char*>(candidate.c_str()));
        for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        argvs.push_back(std::move(argv));
    }
    pid_t pid = fork();
    if (pid < 0) {
        result.error = errno;
        close(report[0]);
        close(report[1]);
        return result;
    }
    if (pid == 0) {
        // binedit ignores SIGPIPE, and the keyboard signals while it waits; the program gets the
        // usual ones.
        signal(SIGPIPE, SIG_DFL);
        signal(SIGINT, SIG_DFL);
        signal(SIGQUIT, SIG_DFL);
        if (stdinFd >= 0) dup2(stdinFd, 0);
        // Stays ENOENT only when every candidate was missing. Any other errno stops the tries, so
        // EACCES on NAME.com leaves NAME.exe untried.
        int error = ENOENT;
        for (auto& argv : argvs) {
            if (searchPath)
                execvp(argv[0], argv.data());
            else
                execv(argv[0], argv.data());
            error = errno;
            if (error != ENOENT) break;
        }
        (void)!write(report[1], &error, sizeof error);
        // _exit leaves the parent's buffered streams and exit handlers alone in the child.
        _exit(127);
    }
    // The parent must close its write end, or the read below would never see end of file after a
    // successful exec.
    close(report[1]);
    int error = 0;
    ssize_t n;
    do {
        n = read(report[0], &error, sizeof error);
    } while (n < 0 && errno == EINTR);
    close(report[0]);
    // A child that failed to exec is reaped here, so it does not stay a zombie; pid stays -1 and
    // error holds the child's errno.
    if (n == static_cast<ssize_t>(sizeof error)) {
        waitForProgram(pid);
        result.error = error;
        return result;
    }
    result.pid = pid;
    return result;
}

int waitForProgram(pid_t pid) {
    int status = 0;
    // Retries after interruptions; any other failure returns -1.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return status;
}

}  // namespace binedit
