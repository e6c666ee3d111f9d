#include "source_lines.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "pc/ready_wait.h"

namespace hexconv {
namespace {
constexpr std::size_t ReadBlock = 64 * 1024;

// Where the first line end (CR or LF) lies in the text, or `length` when there is none.
std::size_t lineEndIn(const char* text, std::size_t length) {
    const void* lineFeed = std::memchr(text, '\n', length);
    std::size_t limit = lineFeed != nullptr
                            ? static_cast<std::size_t>(static_cast<const char*>(lineFeed) - text)
                            : length;
    const void* carriageReturn = std::memchr(text, '\r', limit);
    return carriageReturn != nullptr
               ? static_cast<std::size_t>(static_cast<const char*>(carriageReturn) - text)
               : limit;
}

}  // namespace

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
        // A pipe, a FIFO or a terminal may have no data for a long time.
        pc::waitUntilReadable(fd_);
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

bool SourceLines::give(std::string_view piece, bool endsLine, std::string_view& line) {
    bool continued = !lineEnded_;
    if (!continued) ++lineNumber_;
    lineEnded_ = endsLine;
    if (watch_ != nullptr) watch_->lineRead(piece, lineNumber_, continued);
    line = piece;
    return true;
}

bool SourceLines::next(std::string_view& line) {
    for (;;) {
        if (begin_ == end_ && !refill()) return false;
        if (afterCarriageReturn_) {
            afterCarriageReturn_ = false;
            if (buffer_[begin_] == '\n') {
                ++begin_;
                continue;
            }
        }
        // A line of exactly MaxPiece characters is whole: its line end is the character after
        // them, so the window looks one further.
        std::size_t available = end_ - begin_;
        std::size_t window = available < MaxPiece + 1 ? available : MaxPiece + 1;
        const char* start = buffer_.data() + begin_;
        std::size_t lineEnd = lineEndIn(start, window);
        if (lineEnd < window) {
            afterCarriageReturn_ = start[lineEnd] == '\r';
            begin_ += lineEnd + 1;
            return give(std::string_view(start, lineEnd), true, line);
        }
        if (available > MaxPiece || ended_) {
            std::size_t piece = window < MaxPiece ? window : MaxPiece;
            begin_ += piece;
            return give(std::string_view(start, piece), available <= MaxPiece, line);
        }
        refill();
    }
}

}  // namespace hexconv
