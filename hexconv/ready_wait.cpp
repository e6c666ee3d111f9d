#include "ready_wait.h"

#include <poll.h>

#include <cerrno>
#include <csignal>
#include <initializer_list>

#include "pc/signals.h"

namespace hexconv {
namespace {

void waitFor(int fd, short events) {
    sigset_t termination;
    sigemptyset(&termination);
    for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&termination, s);
    sigset_t previous;
    // Held back until ppoll lets them in atomically, so that one arriving in between still ends
    // the wait.
    sigprocmask(SIG_BLOCK, &termination, &previous);
    pollfd watched{fd, events, 0};
    while (pc::pendingSignal() == 0) {
        int r = ::ppoll(&watched, 1, nullptr, &previous);
        if (r >= 0 || errno != EINTR) break;
    }
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    pc::throwIfSignalled();
}

}  // namespace

void waitUntilReadable(int fd) {
    waitFor(fd, POLLIN);
}

void waitUntilWritable(int fd) {
    waitFor(fd, POLLOUT);
}

}  // namespace hexconv
