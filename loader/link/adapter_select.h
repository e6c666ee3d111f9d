#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "adapter.h"

namespace loader {

// The adapter that VLOAD_PORT names: "sim:PATH" for the simulated board, a /dev/parportN device,
// or, when unset or empty (null), the kernel's port at the build's AdapterBase. Throws PortError
// with the line to show when the port cannot be reached.
std::unique_ptr<Adapter> openAdapter(const char* vloadPort, std::uint16_t AdapterBase);

}  // namespace loader
