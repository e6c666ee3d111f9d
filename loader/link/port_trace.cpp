/*
 * Opens the trace file in append mode, throwing with the system's reason when it cannot, and
 * closes it when the trace is destroyed.
 */
#include "port_trace.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace loader {

PortTrace::PortTrace(const std::string& path) : file_(std::fopen(path.c_str(), "a")) {
    if (file_ == nullptr)
        throw std::runtime_error("cannot open the trace file " + path + ": " +
                                 std::strerror(errno));
}

PortTrace::~PortTrace() {
    std::fclose(file_);
}

}  // namespace loader
