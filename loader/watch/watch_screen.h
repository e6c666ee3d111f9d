#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

#include "pc/console.h"

namespace loader {

// What one load did, for its status line.
struct LoadSummary {
    bool delta = false;
    std::size_t sent = 0;   // bytes written to the board
    std::size_t total = 0;  // bytes a full load of the version writes
    std::chrono::steady_clock::duration took{};
    std::size_t findings = 0;
};

// "10:42:07" in local time.
std::string timeOfDay(std::chrono::system_clock::time_point when);
// "1 finding", "3 findings".
std::string findingsCount(std::size_t findings);
// "10:42:07 delta load: 1 of 32768 bytes sent in 0.087 s, 0 findings"
std::string statusLine(const std::string& time, const LoadSummary& load);

// The watch's own lines on the console. In a terminal whose keys the watch reads, the keys are
// shown on the line below the last one and taken away before anything else is written.
class WatchScreen {
  public:
    explicit WatchScreen(pc::Console& console) : console_(console) {}
    // One line under what the screen shows; `withKeys` (a terminal whose keys the watch reads):
    // the keys line below it.
    void line(std::string_view text, bool withKeys);
    // Takes the keys line away, so that what comes next starts on a clean line.
    void clearKeys();

  private:
    pc::Console& console_;
    bool keysShown_ = false;
};

}  // namespace loader
