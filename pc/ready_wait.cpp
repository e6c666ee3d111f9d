#include "ready_wait.h"

#include <poll.h>

#include <cerrno>
#include <csignal>

#include "signals.h"

namespace pc {
namespace {

void waitFor(int fd, short events) {
    sigset_t terminating;
    terminatingSignals(terminating);
    sigset_t previous;
    // Held back until ppoll lets them in atomically, so that one arriving in between still ends
    // the wait.
    sigprocmask(SIG_BLOCK, &terminating, &previous);
    pollfd watched{fd, events, 0};
    while (pendingSignal() == 0) {
        int r = ::ppoll(&watched, 1, nullptr, &previous);
        if (r >= 0 || errno != EINTR) break;
    }
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    throwIfSignalled();
}

}  // namespace

void waitUntilReadable(int fd) {
    waitFor(fd, POLLIN);
}

void waitUntilWritable(int fd) {
    waitFor(fd, POLLOUT);
}

}  // namespace pc
