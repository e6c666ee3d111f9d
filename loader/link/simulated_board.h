#pragma once

#include <cstdint>
#include <string>

#include "adapter.h"

namespace loader {

// The board behind a file of 65,536 bytes: the data register is latched as the address low byte on
// control 0EH, as the high byte on control 08H, and stored at the latched address on control 0DH.
// The file is mapped, so every stored byte is in it at once, however the loader ends.
class SimulatedBoard : public Adapter {
  public:
    static constexpr std::size_t MemorySize = 65536;

    // Opens (or creates, filled with FFH) the memory file; throws std::runtime_error with the
    // reason.
    explicit SimulatedBoard(const std::string& path);
    ~SimulatedBoard() override;
    SimulatedBoard(const SimulatedBoard&) = delete;
    SimulatedBoard& operator=(const SimulatedBoard&) = delete;

    void writeData(std::uint8_t value) override { data_ = value; }
    void writeControl(std::uint8_t value) override;

  private:
    std::uint8_t* memory_ = nullptr;
    std::uint8_t data_ = 0;
    std::uint16_t address_ = 0;
};

}  // namespace loader
