#pragma once

#include <memory>

#include "adapter.h"
#include "loader/loader_state.h"
#include "pc/console.h"
#include "port_link.h"
#include "port_trace.h"
#include "real_pacer.h"

namespace loader {

// The adapter that VLOAD_PORT chooses, the VLOAD_TRACE log and the link over them, for one run.
// The adapter is let go (a real port released) when the session ends, on every way out.
struct PortSession {
    std::unique_ptr<Adapter> adapter;
    std::unique_ptr<PortTrace> trace;
    RealPacer pacer;
    std::unique_ptr<PortLink> link;
};

// Opens the port and the trace for the run. Throws PortError with the line to show when either
// cannot be had.
std::unique_ptr<PortSession> openPortSession(pc::Console& console, const LoaderState& state,
                                             const BuildConstants& build);

}  // namespace loader
