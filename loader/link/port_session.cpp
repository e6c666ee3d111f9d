/*
 * Opens the adapter, then the trace log if VLOAD_TRACE is non-empty, then the link. The link holds
 * references to the session's adapter, pacer and trace, so it must not outlive the session.
 */
#include "port_session.h"

#include <cstdlib>
#include <stdexcept>

#include "adapter_select.h"
#include "port_error.h"

namespace loader {

std::unique_ptr<PortSession> openPortSession(pc::Console& console, const LoaderState& state,
                                             const BuildConstants& build) {
    auto session = std::make_unique<PortSession>();
    session->adapter = openAdapter(std::getenv("VLOAD_PORT"), build.AdapterBase);
    if (const char* tracePath = std::getenv("VLOAD_TRACE");
        tracePath != nullptr && *tracePath != '\0') {
        try {
            session->trace = std::make_unique<PortTrace>(tracePath);
        } catch (const std::runtime_error& e) {
            // A trace that cannot be opened is reported the same way as a port that cannot be
            // opened.
            throw PortError(e.what());
        }
    }
    session->link = std::make_unique<PortLink>(*session->adapter, session->pacer,
                                               session->trace.get(), console, state);
    return session;
}

}  // namespace loader
