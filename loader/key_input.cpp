/*
 * Makes a hang-up during a key wait read as the end of input, while every other exit still
 * propagates.
 */
#include "key_input.h"

#include <csignal>

#include "pc/program_exit.h"
#include "pc/signals.h"

namespace loader {

std::optional<std::uint8_t> readKeyOrEnd(pc::Console& console) {
    try {
        return console.readKey();
    } catch (const pc::ProgramExit&) {
        if (pc::pendingSignal() == SIGHUP) return std::nullopt;
        throw;
    }
}

}  // namespace loader
