#pragma once

#include <cstddef>
#include <cstdint>

#include "write_bank.h"

namespace hexconv {

// The output for --chip: exactly the chip's size, ready for a programmer. Passes the first blocks
// on up to that size and makes up the rest with the fill byte. Chip sizes are whole blocks.
class ChipSizedSink : public BlockSink {
  public:
    ChipSizedSink(BlockSink& sink, std::size_t size, std::uint8_t fill)
        : sink_(sink), size_(size), fill_(fill) {}
    void writeBlock(const std::uint8_t* block) override;
    // After the banks: the blocks still missing, all fill.
    void finish();

  private:
    BlockSink& sink_;
    std::size_t size_;
    std::uint8_t fill_;
    std::size_t passed_ = 0;
};

}  // namespace hexconv
