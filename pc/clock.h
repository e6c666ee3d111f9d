#pragma once

#include <cstdint>

namespace pc {

// Busy wait on the monotonic clock; used for the short pauses of the port link, where sleeping
// would give the scheduler's granularity instead of microseconds.
void busyWaitMicroseconds(std::uint32_t microseconds);

// Real-time wait of the given number of milliseconds.
void waitMilliseconds(std::uint32_t milliseconds);

}  // namespace pc
