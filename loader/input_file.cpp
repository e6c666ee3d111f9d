#include "input_file.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "pc/signals.h"

namespace loader {
namespace {

// Waits until a read of `fd` cannot block, or until a termination signal arrives (then throws
// pc::ProgramExit). The signals stay blocked up to the wait itself, which unblocks them as it
// starts, so that one arriving just before the wait still ends it.
void waitReadable(int fd) {
    sigset_t termination, previous;
    sigemptyset(&termination);
    for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&termination, s);
    sigprocmask(SIG_BLOCK, &termination, &previous);
    if (pc::pendingSignal() == 0) {
        pollfd p{fd, POLLIN, 0};
        ppoll(&p, 1, nullptr, &previous);  // a failed wait leaves the verdict to the read
    }
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    pc::throwIfSignalled();
}

}  // namespace

InputFile::~InputFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool InputFile::open(const std::string& path) {
    // Non-blocking only for the open itself, so that a FIFO without a writer cannot hang the
    // loader.
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0) return false;
    fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    struct stat info {};
    if (fstat(fd_, &info) != 0 || S_ISDIR(info.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        return false;
    }
    regular_ = S_ISREG(info.st_mode);
    return true;
}

bool InputFile::refill() {
    for (;;) {
        // A signal ends the download at every block, and a FIFO or a device without data does
        // not hold it.
        pc::throwIfSignalled();
        if (!regular_) waitReadable(fd_);
        ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw ReadFailure{errno};
        next_ = 0;
        filled_ = static_cast<std::size_t>(n);
        return n > 0;
    }
}

}  // namespace loader
