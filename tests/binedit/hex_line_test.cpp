/*
 * Checks binedit::appendHexLine, which appends one listing line for up to sixteen bytes. The line
 * holds six hex digits of the address, then the bytes in hex with a "--" mark after the eighth,
 * then the bytes as characters starting at column 58.
 */
#include "binedit/hex_line.h"

#include <gtest/gtest.h>

namespace {

// Passes the string's bytes as unsigned bytes with their count, and returns only what was appended
// to an empty string.
std::string hexLine(std::int64_t address, const std::string& bytes) {
    std::string out;
    binedit::appendHexLine(out, address, reinterpret_cast<const std::uint8_t*>(bytes.data()),
                           static_cast<int>(bytes.size()));
    return out;
}

TEST(HexLine, FullLine) {
    // The address 12345670H shows as its low six digits, 345670, and 00H, 1FH, 7FH, 80H and FFH
    // each print as a dot.
    EXPECT_EQ(hexLine(0x12345670, std::string("Hello, \x00\x1f\x7f\x80\xff world", 16)),
              "345670  48 65 6C 6C 6F 2C 20 00 --1F 7F 80 FF 20 77 6F 72 Hello, ..... wor");
}

TEST(HexLine, ShortLinesKeepTheCharactersAtColumn58) {
    std::string sixteen = "ABCDEFGHIJKLMNOP";
    for (int n = 0; n <= 16; ++n) {
        std::string line = hexLine(0x100, sixteen.substr(0, n));
        ASSERT_EQ(line.size(), 58u + n) << n;
        EXPECT_EQ(line.substr(58), sixteen.substr(0, n)) << n;
        EXPECT_EQ(line.find("--") != std::string::npos, n >= 8) << n;
    }
    // Seven bytes end at column 8 + 7 * 3 = 29, so 29 blanks pad to 58. With eight bytes the mark
    // adds two columns, and 34 + 24 = 58.
    EXPECT_EQ(hexLine(0x10, "ABCDEFG"),
              "000010  41 42 43 44 45 46 47 " + std::string(29, ' ') + "ABCDEFG");
    EXPECT_EQ(hexLine(0x10, "ABCDEFGH"),
              "000010  41 42 43 44 45 46 47 48 --" + std::string(24, ' ') + "ABCDEFGH");
    // With no bytes the line is the address padded out to column 58.
    EXPECT_EQ(hexLine(0xFFFFF0, ""), "FFFFF0" + std::string(52, ' '));
}

}  // namespace
