#include "working_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "pc/signals.h"

namespace binedit {

bool WorkingFile::open(const std::string& name) {
    close();
    if (name.empty()) return false;
    fd_ = ::open(name.c_str(), O_RDWR | O_CLOEXEC);
    return fd_ >= 0;
}

std::int64_t WorkingFile::length() const {
    if (fd_ < 0) return -1;
    // Seeking to the end also gives the size of a block device, where fstat says 0.
    off_t end = ::lseek(fd_, 0, SEEK_END);
    return end < 0 ? -1 : static_cast<std::int64_t>(end);
}

bool WorkingFile::close() {
    if (fd_ < 0) return true;
    const int result = ::close(fd_);
    fd_ = -1;
    // After EINTR Linux has closed the descriptor all the same.
    return result == 0 || errno == EINTR;
}

bool WorkingFile::readAt(std::int64_t position, std::uint8_t* bytes, std::size_t count,
                         std::size_t& got) {
    got = 0;
    if (fd_ < 0 || position < 0) return false;
    while (got < count) {
        ssize_t n = ::pread(fd_, bytes + got, count - got, static_cast<off_t>(position + got));
        if (n < 0) {
            if (errno == EINTR) {
                pc::throwIfSignalled();
                continue;
            }
            return false;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

bool WorkingFile::writeAt(std::int64_t position, const std::uint8_t* bytes, std::size_t count) {
    if (fd_ < 0 || position < 0) return false;
    const std::int64_t end = length();
    if (end < 0) return false;
    if (position + static_cast<std::int64_t>(count) > end) {
        errno = ESPIPE;  // the position lies behind the end of the file
        return false;
    }
    std::size_t done = 0;
    while (done < count) {
        ssize_t n = ::pwrite(fd_, bytes + done, count - done, static_cast<off_t>(position + done));
        if (n < 0) {
            if (errno == EINTR) continue;  // the write finishes; the signal is acted on afterwards
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace binedit
