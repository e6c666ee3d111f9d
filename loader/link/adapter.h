#pragma once

#include <cstdint>

namespace loader {

// The printer adapter's two write-only registers: everything the board ever sees of the PC.
class Adapter {
  public:
    virtual ~Adapter() = default;
    virtual void writeData(std::uint8_t value) = 0;
    virtual void writeControl(std::uint8_t value) = 0;
};

}  // namespace loader
