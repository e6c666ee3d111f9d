#include "source_lines.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace hexconv {
namespace {
constexpr std::size_t ReadBlock = 64 * 1024;
}

SourceLines::SourceLines(int fd) : fd_(fd), buffer_(ReadBlock + MaxPiece) {}

SourceLines::SourceLines(std::string text) : buffer_(text.begin(), text.end()), end_(text.size()) {
    ended_ = true;
}

bool SourceLines::refill() {
    if (ended_) return false;
    // Keep the unfinished piece at the front so that a piece is always contiguous.
    std::size_t kept = end_ - begin_;
    std::memmove(buffer_.data(), buffer_.data() + begin_, kept);
    begin_ = 0;
    end_ = kept;
    for (;;) {
        ssize_t n = ::read(fd_, buffer_.data() + end_, buffer_.size() - end_);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ended_ = true;
            readFailed_ = n < 0;
            return false;
        }
        end_ += static_cast<std::size_t>(n);
        return true;
    }
}

bool SourceLines::next(std::string_view& line) {
    for (;;) {
        std::size_t available = end_ - begin_;
        if (available == 0) {
            if (!refill()) return false;
            continue;
        }
        std::size_t window = available < MaxPiece ? available : MaxPiece;
        const char* start = buffer_.data() + begin_;
        const void* newline = std::memchr(start, '\n', window);
        bool hasLineEnd = newline != nullptr;
        std::size_t length;
        if (hasLineEnd) {
            length = static_cast<std::size_t>(static_cast<const char*>(newline) - start) + 1;
        } else if (available >= MaxPiece || ended_) {
            length = window;
        } else {
            refill();
            continue;
        }
        begin_ += length;
        std::size_t textLength = length;
        if (hasLineEnd) {
            --textLength;
            if (textLength > 0 && start[textLength - 1] == '\r') --textLength;
        }
        line = std::string_view(start, textLength);
        return true;
    }
}

}  // namespace hexconv
