/*
 * Cuts the block stream at the chip's size, dropping later blocks; finish pads any shortfall with
 * fill blocks.
 */
#include "chip_output.h"

#include <array>

namespace hexconv {

void ChipSizedSink::writeBlock(const std::uint8_t* block) {
    if (passed_ >= size_) return;
    sink_.writeBlock(block);
    passed_ += BlockSize;
}

void ChipSizedSink::finish() {
    std::array<std::uint8_t, BlockSize> filled;
    filled.fill(fill_);
    while (passed_ < size_) writeBlock(filled.data());
}

}  // namespace hexconv
