/*
 * Tests OverwriteMap, which keeps the unit, such as a source line, that last wrote each address
 * and reports addresses written again as runs naming the later and the earlier writers at each
 * end. As the cases show, a run grows only over adjacent addresses in one segment whose writers
 * follow on, and ranges() lists the written addresses, merged, within a span.
 */
#include "image/overwrite_map.h"

#include <gtest/gtest.h>

namespace {

using image::OverwriteMap;

TEST(OverwriteMap, ABlockWrittenTwiceIsOneRunNamingBothSides) {
    OverwriteMap map(65536);
    for (std::uint32_t a = 0x100; a < 0x120; ++a) map.write(a, a < 0x110 ? 1 : 2);
    for (std::uint32_t a = 0x100; a < 0x120; ++a) map.write(a, a < 0x110 ? 5 : 6);
    auto runs = map.overwrites();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].firstAddress, 0x100u);
    EXPECT_EQ(runs[0].lastAddress, 0x11Fu);
    EXPECT_EQ(runs[0].firstUnit, 5u);
    EXPECT_EQ(runs[0].lastUnit, 6u);
    EXPECT_EQ(runs[0].firstEarlier, 1u);
    EXPECT_EQ(runs[0].lastEarlier, 2u);
}

// The bytes of an image of 4 GiB or more are units past 32 bits.
TEST(OverwriteMap, UnitsPast32BitsKeepTheirNumbers) {
    // Addresses 7 and 8 are adjacent yet form two runs, since their later writers are far apart;
    // each unit must keep all 64 bits.
    OverwriteMap map(65536);
    const std::uint64_t past = 0x100000000;
    map.write(7, past + 1);
    map.write(7, past + 65537);
    map.write(8, past + 65538);
    map.write(8, past + 131074);
    auto runs = map.overwrites();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].firstUnit, past + 65537);
    EXPECT_EQ(runs[0].firstEarlier, past + 1);
    EXPECT_EQ(runs[1].firstUnit, past + 131074);
    EXPECT_EQ(runs[1].firstEarlier, past + 65538);
}

TEST(OverwriteMap, NoRunCrossesASegmentOrWrapsPastTheEnd) {
    // Line 1 writes `a` then `b`, line 2 both again.
    auto overwritesOfTwoLines = [](OverwriteMap map, std::uint32_t a, std::uint32_t b) {
        // The map is taken by value, so each call works on its own copy.
        for (std::uint64_t line : {1, 2}) {
            map.write(a, line);
            map.write(b, line);
        }
        return map.overwrites().size();
    };
    // Two banks of 16 addresses: the last of the first and the first of the second are no run.
    EXPECT_EQ(overwritesOfTwoLines(OverwriteMap(32, 1, 16), 15, 16), 2u);
    // With 16 addresses, 15 and 0 do not join by wrapping round.
    EXPECT_EQ(overwritesOfTwoLines(OverwriteMap(16), 15, 0), 2u);
}

TEST(OverwriteMap, EvenOrOddBytesOfAnImageGoOnByTwo) {
    // Built with 2, the map lets writers 5 then 7 at addresses 0 and 1 follow on, so they make one
    // run.
    OverwriteMap map(16, 2);
    map.write(0, 1);
    map.write(1, 3);
    map.write(0, 5);
    map.write(1, 7);
    EXPECT_EQ(map.overwrites().size(), 1u);
}

TEST(OverwriteMap, RangesOfASegmentAndEmptiness) {
    OverwriteMap map(32, 1, 16);
    EXPECT_TRUE(map.empty());
    map.write(2, 1);
    map.write(3, 1);
    map.write(16, 2);
    EXPECT_FALSE(map.empty());
    auto low = map.ranges(0, 16);
    ASSERT_EQ(low.size(), 1u);
    EXPECT_EQ(low[0].first, 2u);
    EXPECT_EQ(low[0].last, 3u);
    EXPECT_EQ(map.ranges(16, 32).size(), 1u);
    EXPECT_EQ(map.ranges().size(), 2u);
}

}  // namespace
