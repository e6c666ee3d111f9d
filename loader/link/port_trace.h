#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace loader {

// The VLOAD_TRACE log: one line per port-link event, appended to the file.
class PortTrace {
  public:
    explicit PortTrace(const std::string& path);
    ~PortTrace();
    PortTrace(const PortTrace&) = delete;
    PortTrace& operator=(const PortTrace&) = delete;

    void control(std::uint8_t value) { line('C', value); }
    void data(std::uint8_t value) { line('D', value); }
    void pause(unsigned units) { std::fprintf(file_, "P %u\n", units); }
    void wait(unsigned milliseconds) { std::fprintf(file_, "W %u\n", milliseconds); }
    void initialise(int printer) { std::fprintf(file_, "I %d\n", printer); }
    void flush() { std::fflush(file_); }

  private:
    void line(char kind, std::uint8_t value) { std::fprintf(file_, "%c %02X\n", kind, value); }
    std::FILE* file_;
};

}  // namespace loader
