#pragma once

#include <cstdint>
#include <vector>

#include "board_record.h"
#include "loader/link/adapter.h"
#include "loader/link/pacer.h"

namespace loader {

// A board that only takes notes: it latches the address as the real one does and records every
// stored byte in order. The download's own code runs against it to learn what a full load of a
// version writes, without a port and without pauses.
class WriteRecorder : public Adapter {
  public:
    void writeData(std::uint8_t value) override { data_ = value; }
    void writeControl(std::uint8_t value) override {
        if (value == 0x0E) address_ = static_cast<std::uint16_t>((address_ & 0xFF00) | data_);
        if (value == 0x08)
            address_ = static_cast<std::uint16_t>((address_ & 0x00FF) | (data_ << 8));
        if (value == 0x0D) writes.push_back({address_, data_});
    }
    std::vector<BoardWrite> writes;

  private:
    std::uint8_t data_ = 0;
    std::uint16_t address_ = 0;
};

class NoWaits : public Pacer {
  public:
    void pauseUnits(unsigned) override {}
    void waitMilliseconds(unsigned) override {}
};

}  // namespace loader
