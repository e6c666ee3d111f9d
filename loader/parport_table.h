#pragma once

#include <optional>
#include <string>

namespace loader {

inline constexpr const char* KernelParportRoot = "/proc/sys/dev/parport";

// The base I/O address of the kernel's parallel port parportN, as the kernel lists it under `root`.
std::optional<unsigned> parportBase(int n, const std::string& root = KernelParportRoot);

// The /dev/parportN device of the port whose base address is `base`, if the kernel has one.
std::optional<std::string> parportDeviceFor(unsigned base,
                                            const std::string& root = KernelParportRoot);

}  // namespace loader
