#include "port_link.h"

#include "pc/ctrl_z.h"
#include "pc/program_exit.h"
#include "pc/signals.h"
#include "port_error.h"

namespace loader {

void PortLink::EmuPause() {
    unsigned units = state_.DelaySetting + 1u;
    if (trace_ != nullptr) trace_->pause(units);
    pacer_.pauseUnits(units);
}

void PortLink::control(std::uint8_t value) {
    if (trace_ != nullptr) trace_->control(value);
    adapter_.writeControl(value);
    EmuPause();
}

void PortLink::data(std::uint8_t value) {
    if (trace_ != nullptr) trace_->data(value);
    adapter_.writeData(value);
    EmuPause();
}

void PortLink::writeCycle(std::uint16_t address, std::uint8_t value) {
    // Ctrl Z stops the loader between two cycles, with the control register at its rest level,
    // never with a strobe or a latch level held for as long as the job stays stopped.
    pc::StopHeldBack stopBetweenCycles;
    control(0x0C);
    data(static_cast<std::uint8_t>(address & 0xFF));
    control(0x0E);
    control(0x0C);
    data(static_cast<std::uint8_t>(address >> 8));
    control(0x08);
    control(0x0C);
    data(value);
    control(0x0D);
    control(0x0C);
}

void PortLink::EmuWrite(std::uint16_t address, std::uint8_t value) {
    console_.flush();  // nothing written stays behind the port's work
    EmuPause();
    writeCycle(address, value);
    if ((address & 0xFF) == 0) {
        static constexpr char marks[] = {'-', '/', '|', '\\'};
        const char mark[] = {'\b', marks[(address >> 8) % 4]};
        console_.writeNow(std::string_view(mark, 2));
    }
    // A signal ends the transfer between two cycles, never inside one.
    pc::throwIfSignalled();
}

void PortLink::EmuPoke(std::uint16_t address, std::uint8_t value) {
    console_.flush();
    writeCycle(address, value);
    pc::throwIfSignalled();
}

void PortLink::EmuRelease() {
    release();
    // A signal that arrived in the release ends the run now that the board is released.
    pc::throwIfSignalled();
}

void PortLink::release() {
    console_.flush();
    unsigned milliseconds = state_.DelaySetting + 40u;
    if (trace_ != nullptr) trace_->wait(milliseconds);
    pacer_.waitMilliseconds(milliseconds);
    if (trace_ != nullptr) trace_->control(0x04);
    adapter_.writeControl(0x04);
    if (trace_ != nullptr) {
        trace_->wait(milliseconds);
        trace_->flush();  // a transfer's events are on record once it is closed
    }
    pacer_.waitMilliseconds(milliseconds);
}

void PortLink::releaseAfterAnEnd() {
    try {
        release();
    } catch (const PortError&) {
        // A port that is gone cannot be released; the end that led here is reported already.
    }
}

void PortLink::endAfterLoss(const std::runtime_error& lost, Diagnostics& diagnostics) {
    console_.write("\n");
    diagnostics.report(lost.what());
    releaseAfterAnEnd();
    throw pc::ProgramExit{pc::ExitFailure};
}

void PortLink::initialisePrinter(int printer) {
    console_.flush();
    // The printer service times this pulse itself, so DelaySetting plays no part (a unit is 1 us).
    static constexpr unsigned InitPulseMicroseconds = 50;
    pc::StopHeldBack stopAfterThePulse;
    if (trace_ != nullptr) {
        trace_->initialise(printer);
        trace_->control(0x08);
    }
    adapter_.writeControl(0x08);
    pacer_.pauseUnits(InitPulseMicroseconds);
    if (trace_ != nullptr) trace_->control(0x0C);
    adapter_.writeControl(0x0C);
}

}  // namespace loader
