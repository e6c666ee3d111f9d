#pragma once

#include <cstddef>
#include <cstdint>

namespace hexconv {

constexpr std::size_t BlockSize = 128;

// Where writeBank puts its 128-byte blocks.
class BlockSink {
  public:
    virtual ~BlockSink() = default;
    virtual void writeBlock(const std::uint8_t* block) = 0;
};

// Writes one bank from offset 0000H to the end of the 128-byte block holding highest. Offsets wrap
// at the bank's end, so a bank whose highest address lies past FFFFH repeats from 0000H.
void writeBank(BlockSink& sink, const std::uint8_t* bank, std::uint32_t highest);

}  // namespace hexconv
