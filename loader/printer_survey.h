#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "diagnostics.h"
#include "loader_state.h"
#include "pc/console.h"

namespace loader {

// Slot n (1 to 3) of the printer-port table: the base port of the printer adapter numbered n, or
// 0000H. Read afresh at every call, from VLOAD_LPT_TABLE when it is set, else from the kernel's
// parport0 to parport2.
std::uint16_t readPrinterSlot(int slot);

// The table as VLOAD_LPT_TABLE writes it ("AAAA,BBBB,CCCC"); a missing or unreadable field is
// 0000H.
std::array<std::uint16_t, 3> parsePrinterTable(const std::string& text);

// The survey's two platform operations. `initialise` throws PortError when the request cannot
// reach the adapter.
struct PrinterPlatform {
    std::function<std::uint16_t(int slot)> readSlot;
    std::function<void(int printer)> initialise;
};

// The /P survey: initialises this build's printer port if the table holds it, then lists the
// adapters on the three standard ports. Returns the exit status: 1 when the initialise request
// could not reach the adapter, which is reported to `diagnostics` after the list.
int SurveyPrinterAdapters(pc::Console& console, const BuildConstants& build,
                          const PrinterPlatform& platform, Diagnostics& diagnostics);

// The same on this machine: the table as readPrinterSlot gives it, and the request sent to the
// adapter that VLOAD_PORT selects, traced to VLOAD_TRACE.
int SurveyPrinterAdapters(pc::Console& console, const LoaderState& state,
                          const BuildConstants& build, Diagnostics& diagnostics);

}  // namespace loader
