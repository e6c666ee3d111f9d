#pragma once

#include "pacer.h"

namespace loader {

// One pause unit is a busy wait of 1 microsecond; the millisecond wait is real time.
class RealPacer : public Pacer {
  public:
    void pauseUnits(unsigned units) override;
    void waitMilliseconds(unsigned milliseconds) override;
};

}  // namespace loader
