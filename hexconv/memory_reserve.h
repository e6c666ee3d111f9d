#pragma once

#include <string_view>

namespace hexconv {

// Every failed allocation, whatever asked for the memory, is reported with this line.
constexpr std::string_view AllocationFailure = "Memory work buffer allocation error !\n";

// Puts a little memory aside and makes a failed allocation give it back before std::bad_alloc is
// thrown: with the memory nearly gone, throwing, unwinding and printing the message need room of
// their own. False when not even the reserve can be had.
bool keepMemoryReserve();

}  // namespace hexconv
