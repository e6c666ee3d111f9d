#pragma once

#include <string>
#include <string_view>

#include "byte_io.h"

namespace pc {

// Where a check's report goes when it is the program's output: a file descriptor whose every
// write is checked, so that a report that did not arrive whole (a full disk, a closed pipe) is no
// success.
class ReportOutput : public ByteSink {
  public:
    explicit ReportOutput(int fd) : fd_(fd) {}
    void writeBytes(std::string_view bytes) override;
    // The system's words for the first write it refused ("No space left on device"); empty when
    // everything arrived.
    const std::string& failure() const { return failure_; }

  private:
    int fd_;
    std::string failure_;
};

}  // namespace pc
