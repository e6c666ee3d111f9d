#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace loader {

// Where the kernel lists its parallel ports, each with its base I/O address in decimal.
inline constexpr const char* KernelParportRoot = "/proc/sys/dev/parport";

// The base I/O address of the kernel's parallel port parportN, if it can be read.
std::optional<unsigned> parportBase(int n);

// The /dev/parportN device of the port whose base address is `base`. Throws PortError, naming the
// address, when no port that can be read has it.
std::string parportDeviceFor(std::uint16_t base);

}  // namespace loader
