/*
 * Checks the loader's hex text helpers. The plain parsers read fixed-width fields. The checked
 * parsers report bad digits through a flag that they can only clear. The formatters write
 * fixed-width upper-case digits.
 */
#include "loader/hex_text.h"

#include <gtest/gtest.h>

namespace {

using namespace loader;

TEST(HexText, ByteAndWordParsers) {
    EXPECT_EQ(ParseHexByte("7f"), 0x7F);
    // In a byte field a non-hex digit counts as 0, so "G1" reads 01H and "1G" reads 10H, and two
    // blanks read 00H.
    EXPECT_EQ(ParseHexByte("G1"), 0x01);
    EXPECT_EQ(ParseHexByte("1G"), 0x10);
    EXPECT_EQ(ParseHexByte("FF"), 0xFF);
    EXPECT_EQ(ParseHexByte("  "), 0x00);
    EXPECT_EQ(ParseHexByte("5"), 0x50);  // a missing position counts as 0
    EXPECT_EQ(ParseHexWord("ffff"), 0xFFFF);
    // Only the first four characters are read, so "12345" gives 1234H. A bad digit in a word
    // field, such as the H in "12H", throws BadHexWord rather than counting as 0.
    EXPECT_EQ(ParseHexWord("12345"), 0x1234);
    EXPECT_THROW(ParseHexWord("12H"), BadHexWord);
}

TEST(HexText, CheckedParsersOnlyEverClearTheFlag) {
    bool ok = true;
    // The G counts as 0, so "12G4" reads 1204H, and ok is cleared.
    EXPECT_EQ(ParseHexWordChecked("12G4", ok), 0x1204);
    EXPECT_FALSE(ok);
    ok = true;
    EXPECT_EQ(ParseHexWordChecked("1234", ok), 0x1234);
    EXPECT_TRUE(ok);
    EXPECT_EQ(ParseHexByteChecked("0g", ok), 0x00);
    EXPECT_FALSE(ok);
    EXPECT_EQ(ParseHexByteChecked("aa", ok), 0xAA);
    EXPECT_FALSE(ok);  // a later good field does not set it again
}

TEST(HexText, FormattersWriteUpperCaseWithLeadingZeros) {
    EXPECT_EQ(FormatHexByte(0x0A), "0A");
    EXPECT_EQ(FormatHexWord(0x00AB), "00AB");
    EXPECT_EQ(FormatHexWord(0xFFFF), "FFFF");
    EXPECT_EQ(FormatHexWord(0), "0000");
}

}  // namespace
