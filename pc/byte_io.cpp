#include "byte_io.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "program_exit.h"
#include "signals.h"

namespace pc {
namespace {

// Whether a read of `result` (0 or -1 with errno) from a terminal ended because the terminal hung
// up, which the read may see before the SIGHUP arrives. A terminal that hung up answers EIO; an end
// of file from a terminal still there is a hang-up too unless the line discipline made it (Ctrl D
// in line mode).
bool terminalHungUp(int fd, ssize_t result) {
    if (result < 0) return errno == EIO;
    termios modes{};
    if (tcgetattr(fd, &modes) != 0) return true;
    return (modes.c_lflag & ICANON) == 0;
}

}  // namespace

FdSource::FdSource(int fd) : fd_(fd), wasTerminal_(isatty(fd) != 0) {}

void FdSink::writeBytes(std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            // The screen is gone (closed pipe, hung-up terminal): nothing more can be shown.
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

int FdSource::readByte(int timeoutMs) {
    // A signal (a hang-up too) ends the program before keys typed ahead are acted on.
    throwIfSignalled();
    if (next_ < filled_) return buffer_[next_++];
    for (;;) {
        throwIfSignalled();
        if (ended_) return EndOfInput;
        if (timeoutMs >= 0) {
            pollfd p{fd_, POLLIN, 0};
            int r = ::poll(&p, 1, timeoutMs);
            if (r < 0 && errno == EINTR) continue;
            if (r == 0) return Timeout;
        }
        ssize_t n = ::read(fd_, buffer_, sizeof buffer_);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // End of file, or a terminal that hung up (EIO): no more keys will come. A hang-up ends
            // the program as its SIGHUP would.
            if (wasTerminal_ && terminalHungUp(fd_, n)) noteHangUp();
            throwIfSignalled();
            ended_ = true;
            return EndOfInput;
        }
        next_ = 0;
        filled_ = static_cast<std::size_t>(n);
        for (std::size_t i = 0; i < filled_ && lineModeBytes_ > 0; ++i, --lineModeBytes_)
            if (buffer_[i] == 0x0A) buffer_[i] = 0x0D;
        return buffer_[next_++];
    }
}

bool FdSource::byteWaiting() {
    if (next_ < filled_) return true;
    if (ended_ || pendingSignal() != 0) return false;
    pollfd p{fd_, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN);
}

bool FdSource::waitForByte(int timeoutMs) {
    if (next_ < filled_ || ended_ || pendingSignal() != 0) return true;
    pollfd p{fd_, POLLIN, 0};
    int r = ::poll(&p, 1, timeoutMs);
    if (r == 0 || (r < 0 && errno == EINTR)) return false;
    // A hang-up or an error is seen as the end of input by the read that follows.
    return true;
}

}  // namespace pc
