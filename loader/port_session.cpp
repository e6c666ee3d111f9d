/*
 * Builds one port session. The adapter is chosen from VLOAD_PORT and the build's base, a trace is
 * added only when VLOAD_TRACE is set and not empty, and the link is laid over both of them. Each
 * failure is written to the console after a bell, and the function then returns null, so callers
 * must check the result.
 */
#include "port_session.h"

#include <cstdlib>
#include <stdexcept>

#include "adapter_select.h"

namespace loader {

std::unique_ptr<PortSession> openPortSession(pc::Console& console, const LoaderState& state,
                                             const BuildConstants& build) {
    auto session = std::make_unique<PortSession>();
    std::string failure;
    session->adapter = openAdapter(std::getenv("VLOAD_PORT"), build.AdapterBase, failure);
    if (session->adapter == nullptr) {
        console.write("\a" + failure + "\n");
        return nullptr;
    }
    if (const char* tracePath = std::getenv("VLOAD_TRACE");
        tracePath != nullptr && *tracePath != '\0') {
        try {
            session->trace = std::make_unique<PortTrace>(tracePath);
        } catch (const std::runtime_error& e) {
            console.write(std::string("\a") + e.what() + "\n");
            return nullptr;
        }
    }
    // The link is created last, after everything it refers to. The adapter, pacer and trace it is
    // given all belong to the same session.
    session->link = std::make_unique<PortLink>(*session->adapter, session->pacer,
                                               session->trace.get(), console, state);
    return session;
}

}  // namespace loader
