/*
 * Pauses on the monotonic clock: a busy loop for microsecond pauses and nanosleep for millisecond
 * waits.
 */
#include "clock.h"

#include <cerrno>
#include <ctime>

namespace pc {
namespace {

std::int64_t nowNanoseconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

}  // namespace

void busyWaitMicroseconds(std::uint32_t microseconds) {
    // Zero returns at once, without reading the clock.
    if (microseconds == 0) return;
    const std::int64_t until = nowNanoseconds() + static_cast<std::int64_t>(microseconds) * 1000;
    while (nowNanoseconds() < until) {
    }
}

void waitMilliseconds(std::uint32_t milliseconds) {
    timespec rest{static_cast<time_t>(milliseconds / 1000),
                  static_cast<long>(milliseconds % 1000) * 1'000'000};
    // nanosleep writes the time left into rest, so an interrupted sleep resumes for the remainder
    // only; 1500 ms starts as 1 s and 500000000 ns.
    while (nanosleep(&rest, &rest) != 0 && errno == EINTR) {
    }
}

}  // namespace pc
