#include "image/shown_name.h"

#include <gtest/gtest.h>

namespace {

TEST(ShownName, ControlCharactersAreEscapedAndEveryOtherCharacterKept) {
    struct Case {
        std::string name, shown;
    } cases[] = {
        {"rom.hex", "rom.hex"},
        {"a\x7F"
         "b",
         "a\\x7Fb"},
        {"\x1B[2J\n\t", "\\x1B[2J\\x0A\\x09"},
        {std::string("a\0b", 3), "a\\x00b"},
        // C1 as raw bytes, and as UTF-8 (U+009B)
        {"\x80\x9B\x9F", "\\x80\\x9B\\x9F"},
        {"\xC2\x9B", "\\xC2\\x9B"},
        // UTF-8 letters, whose later bytes lie in 80H-BFH, stay whole: a, U+0101, U+20AC
        {"\xC3\xA4\xC4\x81\xE2\x82\xAC.hex", "\xC3\xA4\xC4\x81\xE2\x82\xAC.hex"},
        {"\xC2\xA0", "\xC2\xA0"},
        // Latin-1 letters are no control characters; a cut UTF-8 sequence's 81H is.
        {"\xE4.hex", "\xE4.hex"},
        {"\xC4", "\xC4"},
        {"\xE2\x81", "\xE2\\x81"},
    };
    for (const Case& c : cases) EXPECT_EQ(image::shownName(c.name), c.shown) << c.shown;
}

}  // namespace
