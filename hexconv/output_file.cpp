/*
 * Gathers fixed-size blocks in memory and writes them to the descriptor in pieces of at least 64
 * KiB, keeping the first write failure for close() to report. create() must come first: it opens
 * the file and notes whether it is a regular file, with its device and inode. When the destructor
 * runs without keep(), discard() uses these to remove or empty only that same file.
 */
#include "output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "pc/ready_wait.h"

namespace hexconv {
namespace {
constexpr std::size_t WriteChunk = 64 * 1024;
}

OutputFile::~OutputFile() {
    if (!kept_) discard();
    if (fd_ >= 0) ::close(fd_);
}

bool OutputFile::create(const std::string& path) {
    // Taken before the file exists, so that a lack of memory cannot leave a file behind.
    pending_.reserve(WriteChunk);
    path_ = path;
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0) return false;
    struct stat info {};
    if (::fstat(fd_, &info) == 0) {
        regular_ = S_ISREG(info.st_mode);
        device_ = info.st_dev;
        inode_ = info.st_ino;
    }
    return true;
}

void OutputFile::writeBlock(const std::uint8_t* block) {
    pending_.insert(pending_.end(), block, block + BlockSize);
    // Before the insert the buffer held less than 64 KiB, so a flush starts with less than 64 KiB
    // plus one block.
    if (pending_.size() >= WriteChunk) flush();
}

void OutputFile::flush() {
    const std::uint8_t* data = pending_.data();
    std::size_t left = pending_.size();
    while (left > 0 && !failed_) {
        // A pipe or a FIFO whose reader does not read would block the write for ever.
        pc::waitUntilWritable(fd_);
        ssize_t n = ::write(fd_, data, left);
        if (n < 0 && errno == EINTR) continue;
        // A write of zero bytes also counts as a failure, so the loop cannot spin; once failed_ is
        // set, every later flush drops its data unwritten.
        if (n <= 0) {
            failed_ = true;
            break;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    pending_.clear();
}

bool OutputFile::close() {
    flush();
    int result = ::close(fd_);
    // Reset so that the destructor does not close the descriptor a second time.
    fd_ = -1;
    return result == 0 && !failed_;
}

void OutputFile::discard() {
    if (!regular_) return;
    struct stat named {};
    // A match from lstat means the path names the file itself. Otherwise stat follows a symbolic
    // link, and a link that still leads to the file gets the file emptied while the link stays.
    if (::lstat(path_.c_str(), &named) == 0 && named.st_dev == device_ && named.st_ino == inode_) {
        ::unlink(path_.c_str());
    } else if (::stat(path_.c_str(), &named) == 0 && named.st_dev == device_ &&
               named.st_ino == inode_) {
        (void)!::truncate(path_.c_str(), 0);
    }
}

}  // namespace hexconv
