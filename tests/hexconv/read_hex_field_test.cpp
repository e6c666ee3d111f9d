/*
 * Tests readHexField, which reads hex digits of either case from the start of the text and stops
 * at the first character that is not a digit. Each digit shifts the value left, so only the last
 * eight digits survive in the 32-bit result. found tells whether any digit was read at all, and no
 * more than 128 digits are taken.
 */
#include "hexconv/read_hex_field.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using hexconv::readHexField;

TEST(ReadHexField, ValueComesFromTheLeadingDigitsOnly) {
    struct Case {
        std::string text;
        std::uint32_t value;
        bool found;
    };
    const Case cases[] = {
        {"", 0, false},
        {"G3", 0, false},
        {"3G", 3, true},
        {"0a", 0x0A, true},
        {"fF", 0xFF, true},
        {"1C\r\n", 0x1C, true},
        {"ABCDEF01", 0xABCDEF01, true},
        {"123456789", 0x23456789, true},  // earlier digits drop out
    };
    for (const Case& c : cases) {
        hexconv::HexField field = readHexField(c.text);
        EXPECT_EQ(field.value, c.value) << c.text;
        EXPECT_EQ(field.found, c.found) << c.text;
    }
}

TEST(ReadHexField, TakesAtMost128Digits) {
    std::string text(127, '1');
    // Digits 1 to 128 are taken: 127 ones followed by the '2'. The last eight of those are 1111111
    // and 2, which gives 11111112H.
    text += "23";  // the 129th digit is not taken
    EXPECT_EQ(readHexField(text).value, 0x11111112u);
}

}  // namespace
