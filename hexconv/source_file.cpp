#include "source_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hexconv {

SourceFile::SourceFile(const std::string& path) : path_(path) {
    // Not blocking in the open itself, so that a FIFO still waiting for its writer cannot hold up
    // the run where no signal is looked at; the reads wait for the writer instead.
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0) return;
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    struct stat info {};
    // A directory opens on this system but is no source file.
    if (::fstat(fd_, &info) != 0 || S_ISDIR(info.st_mode)) {
        ::close(fd_);
        fd_ = -1;
    }
}

SourceFile::~SourceFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool SourceFile::isSameFileAs(const std::string& path) const {
    if (path == path_) return true;
    struct stat source {};
    struct stat other {};
    return ::fstat(fd_, &source) == 0 && ::stat(path.c_str(), &other) == 0 &&
           source.st_dev == other.st_dev && source.st_ino == other.st_ino;
}

}  // namespace hexconv
