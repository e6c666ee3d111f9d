#include "write_bank.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "work_buffer.h"

namespace hexconv {
namespace {
constexpr std::size_t WriteChunk = 64 * 1024;
}

OutputFile::~OutputFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool OutputFile::create(const std::string& path) {
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    pending_.reserve(WriteChunk);
    return fd_ >= 0;
}

void OutputFile::writeBlock(const std::uint8_t* block) {
    pending_.insert(pending_.end(), block, block + BlockSize);
    if (pending_.size() >= WriteChunk) flushPending();
}

void OutputFile::flushPending() {
    const std::uint8_t* data = pending_.data();
    std::size_t left = pending_.size();
    while (left > 0 && !failed_) {
        ssize_t n = ::write(fd_, data, left);
        if (n < 0 && errno == EINTR) continue;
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
    flushPending();
    int result = ::close(fd_);
    fd_ = -1;
    return result == 0 && !failed_;
}

void writeBank(BlockSink& sink, const std::uint8_t* bank, std::uint32_t highest) {
    std::uint32_t blockCount = (highest >> 7) + 1;
    std::uint8_t block[BlockSize];
    for (std::uint32_t k = 0; k < blockCount; ++k) {
        std::uint16_t blockNumber = static_cast<std::uint16_t>(k);
        for (std::size_t j = 0; j < BlockSize; ++j) {
            block[j] = bank[(BlockSize * blockNumber + j) % BankSize];
        }
        sink.writeBlock(block);
    }
}

}  // namespace hexconv
