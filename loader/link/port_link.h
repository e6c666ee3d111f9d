#pragma once

#include <cstdint>
#include <stdexcept>

#include "adapter.h"
#include "loader/diagnostics.h"
#include "loader/loader_state.h"
#include "pacer.h"
#include "pc/console.h"
#include "port_trace.h"

namespace loader {

// The write-only link to the board: the paced write cycle, the release step and the progress mark.
// Nothing is ever read back. Every step hands the screen's text on first, so that nothing written
// waits behind the port's pauses; a register write that fails throws PortError.
class PortLink {
  public:
    PortLink(Adapter& adapter, Pacer& pacer, PortTrace* trace, pc::Console& console,
             const LoaderState& state)
        : adapter_(adapter), pacer_(pacer), trace_(trace), console_(console), state_(state) {}

    void EmuPause();
    // One paced write cycle with a leading pause, then the progress mark every 256 addresses.
    void EmuWrite(std::uint16_t address, std::uint8_t data);
    // The same cycle without the leading pause and without the mark.
    void EmuPoke(std::uint16_t address, std::uint8_t data);
    // Opens and closes every transfer: wait, control 04H, wait. A signal that arrived meanwhile
    // throws pc::ProgramExit once the board is released.
    void EmuRelease();
    // The release on an early end (a signal, a lost port): a port that refuses it is let be.
    void releaseAfterAnEnd();
    // A port lost in the middle of the work: the screen line ended, the loss reported, the release
    // attempted, and the program ended with status 1.
    [[noreturn]] void endAfterLoss(const std::runtime_error& lost, Diagnostics& diagnostics);
    // The PC printer service's initialise request for printer `printer`: a pulse on Init (control
    // 08H, at least 50 microseconds, then 0CH). Used by the printer adapter survey.
    void initialisePrinter(int printer);

  private:
    void release();
    void writeCycle(std::uint16_t address, std::uint8_t data);
    void control(std::uint8_t value);
    void data(std::uint8_t value);

    Adapter& adapter_;
    Pacer& pacer_;
    PortTrace* trace_;
    pc::Console& console_;
    const LoaderState& state_;
};

}  // namespace loader
