/*
 * Takes a version of the watched file by copying it whole into an anonymous memory file made with
 * memfd_create. The copy is named by its /proc/self/fd path, so code that opens files by name
 * reads the copy. Each take drops the previous copy first. copyAll moves the bytes in 64 KiB
 * blocks and looks for a signal before each read.
 */
#include "snapshot.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "pc/signals.h"

namespace loader {
namespace {

bool copyAll(int from, int to, std::string& reason) {
    char buffer[64 * 1024];
    for (;;) {
        pc::throwIfSignalled();
        ssize_t n = ::read(from, buffer, sizeof buffer);
        // An interrupted read or write is tried again, and a short write goes on from where it
        // stopped.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            reason = std::strerror(errno);
            return false;
        }
        if (n == 0) return true;
        for (ssize_t done = 0; done < n;) {
            ssize_t w = ::write(to, buffer + done, static_cast<std::size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w < 0) {
                reason = std::strerror(errno);
                return false;
            }
            done += w;
        }
    }
}

// Closes the file being copied on every way out (a signal ends the copy with an exception).
struct OpenFile {
    int fd;
    ~OpenFile() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

Snapshot::~Snapshot() {
    if (fd_ >= 0) ::close(fd_);
}

Snapshot::Taken Snapshot::take(const std::string& file, std::string& reason) {
    // The old copy is closed first, so after a Missing or Failed take path() is empty.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    path_.clear();
    // O_NONBLOCK keeps the open from waiting on a FIFO, which fstat then refuses as not a regular
    // file.
    OpenFile in{::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    if (in.fd < 0) {
        if (errno == ENOENT) return Taken::Missing;
        reason = std::strerror(errno);
        return Taken::Failed;
    }
    struct stat info {};
    if (fstat(in.fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        reason = "not a regular file";
        return Taken::Failed;
    }
    fd_ = memfd_create("vload-version", MFD_CLOEXEC);
    if (fd_ < 0) {
        reason = std::strerror(errno);
        return Taken::Failed;
    }
    if (!copyAll(in.fd, fd_, reason)) return Taken::Failed;
    path_ = "/proc/self/fd/" + std::to_string(fd_);
    return Taken::Copied;
}

}  // namespace loader
