#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "adapter.h"

namespace loader {

// The adapter that VLOAD_PORT names: "sim:PATH" for the simulated board, a /dev/parportN device,
// or, when unset (null), the kernel's port at the build's AdapterBase. On failure returns null and
// puts the one-line reason (naming the port) into `failure`.
std::unique_ptr<Adapter> openAdapter(const char* vloadPort, std::uint16_t AdapterBase,
                                     std::string& failure);

}  // namespace loader
