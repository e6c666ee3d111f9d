#pragma once

#include <string>
#include <vector>

namespace loader {

// A failing read of an open input file; `error` is the system's error number.
struct ReadFailure {
    int error;
};

// False when `path` names something that gives its bytes once (a FIFO, a device): a second
// reading would not find the bytes of the first. A missing file is left for the download to report.
bool readableAgain(const std::string& path);

// A download's input, opened for reading only and read in large blocks.
class InputFile {
  public:
    InputFile() = default;
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // False when the file cannot be opened for reading (missing, unreadable, a directory).
    bool open(const std::string& path);
    // The next byte without taking it, or -1 at the end of the file. Throws ReadFailure, and
    // pc::ProgramExit when a termination signal arrived.
    int peek() {
        if (next_ < filled_) return buffer_[next_];
        return refill() ? buffer_[next_] : -1;
    }
    int get() {
        int b = peek();
        if (b >= 0) ++next_;
        return b;
    }

  private:
    bool refill();
    int fd_ = -1;
    bool regular_ = false;  // a regular file's read never waits
    std::vector<unsigned char> buffer_ = std::vector<unsigned char>(64 * 1024);
    std::size_t next_ = 0;
    std::size_t filled_ = 0;
};

}  // namespace loader
