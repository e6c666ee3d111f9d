/*
 * Checks the chip table that the switch settings come from: every chip gives, on the Plus 8 and
 * the Plus 32 alike, two DIP switch rows of eight '0' or '1' characters, and a label made of its
 * name with its size in brackets.
 */
#include "image/memory_chips.h"

#include <gtest/gtest.h>

namespace {

TEST(MemoryChips, EveryChipHasEightPositionsOfBothSwitchesOnEachBoard) {
    for (const image::MemoryChip& chip : image::MemoryChips) {
        for (image::Board board : {image::Board::Plus8, image::Board::Plus32}) {
            const image::SwitchSetting& setting = chip.settingOn(board);
            EXPECT_EQ(setting.sw1.size(), 8u) << chip.name;
            EXPECT_EQ(setting.sw2.size(), 8u) << chip.name;
            EXPECT_EQ(setting.sw1.find_first_not_of("01"), std::string_view::npos) << chip.name;
            EXPECT_EQ(setting.sw2.find_first_not_of("01"), std::string_view::npos) << chip.name;
        }
    }
}

TEST(MemoryChips, AChipIsNamedWithItsSize) {
    EXPECT_EQ(image::chipLabel(image::MemoryChips[0]), "2716 (2K)");
    EXPECT_EQ(image::chipLabel(image::MemoryChips[7]), "62256 (32K)");
    EXPECT_EQ(image::MemoryChips[4].settingOn(image::Board::Plus32).sw1, "11001001");
}

}  // namespace
