/*
 * Cuts one bank into 128-byte blocks and hands them to the sink in order.
 */
#include "write_bank.h"

#include "work_buffer.h"

namespace hexconv {

void writeBank(BlockSink& sink, const std::uint8_t* bank, std::uint32_t highest) {
    // Highest 0123H gives (0123H >> 7) + 1 = 3 blocks, offsets 0000H to 017FH.
    std::uint32_t blockCount = (highest >> 7) + 1;
    std::uint8_t block[BlockSize];
    for (std::uint32_t k = 0; k < blockCount; ++k) {
        std::uint16_t blockNumber = static_cast<std::uint16_t>(k);
        for (std::size_t j = 0; j < BlockSize; ++j) {
            block[j] = bank[(BlockSize * blockNumber + j) % BankSize];
        }
        sink.writeBlock(block);
    }
}

}  // namespace hexconv
