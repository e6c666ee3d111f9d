/*
 * Hands each pacer wait straight to the matching pc clock routine.
 */
#include "real_pacer.h"

#include "pc/clock.h"

namespace loader {

void RealPacer::pauseUnits(unsigned units) {
    pc::busyWaitMicroseconds(units);
}

void RealPacer::waitMilliseconds(unsigned milliseconds) {
    pc::waitMilliseconds(milliseconds);
}

}  // namespace loader
