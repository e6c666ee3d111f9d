#include "input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "pc/ready_wait.h"
#include "pc/signals.h"

namespace loader {

bool readableAgain(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode);
}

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
        if (!regular_) pc::waitUntilReadable(fd_);
        ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw ReadFailure{errno};
        next_ = 0;
        filled_ = static_cast<std::size_t>(n);
        return n > 0;
    }
}

}  // namespace loader
