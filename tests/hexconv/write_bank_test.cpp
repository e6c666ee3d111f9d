/*
 * Checks that writeBank hands a BlockSink whole blocks of BlockSize bytes, from offset 0 through
 * the block holding the highest written address, and that going past the bank's end makes the
 * blocks wrap to its start; the cases imply 128-byte blocks.
 */
#include "hexconv/write_bank.h"

#include <gtest/gtest.h>

#include <vector>

#include "hexconv/work_buffer.h"

namespace {

// Appends each block's BlockSize bytes in arrival order and counts the calls.
struct CollectingSink : hexconv::BlockSink {
    void writeBlock(const std::uint8_t* block) override {
        bytes.insert(bytes.end(), block, block + hexconv::BlockSize);
        ++blocks;
    }
    std::vector<std::uint8_t> bytes;
    int blocks = 0;
};

// i*7 repeats every 256 bytes; adding i/256 makes each 256-byte page differ, so a block copied
// from the wrong page shows.
std::vector<std::uint8_t> patternBank() {
    std::vector<std::uint8_t> bank(hexconv::BankSize);
    for (std::size_t i = 0; i < bank.size(); ++i)
        bank[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
    return bank;
}

// 0x8000 is the first byte of block 256, so blocks 0 through 256 make 257.
TEST(WriteBank, WritesWholeBlocksUpToTheOneHoldingTheHighestAddress) {
    const std::pair<std::uint32_t, int> cases[] = {
        {0x0000, 1}, {0x007F, 1}, {0x0080, 2}, {0x8000, 257}, {0xFF80, 512}, {0xFFFF, 512},
    };
    std::vector<std::uint8_t> bank = patternBank();
    for (auto [highest, blocks] : cases) {
        CollectingSink sink;
        hexconv::writeBank(sink, bank.data(), highest);
        EXPECT_EQ(sink.blocks, blocks) << std::hex << highest;
        EXPECT_TRUE(std::equal(sink.bytes.begin(), sink.bytes.end(), bank.begin()))
            << std::hex << highest;
    }
}

TEST(WriteBank, BlocksPastTheBankEndRepeatItFromOffsetZero) {
    std::vector<std::uint8_t> bank = patternBank();
    CollectingSink sink;
    hexconv::writeBank(sink, bank.data(), 0x1000F);
    ASSERT_EQ(sink.blocks, 513);
    EXPECT_TRUE(std::equal(bank.begin(), bank.end(), sink.bytes.begin()));
    EXPECT_TRUE(std::equal(bank.begin(), bank.begin() + 128, sink.bytes.begin() + 65536));
}

}  // namespace
