/*
 * Tests the text readers behind binedit's command line. splitArguments cuts a line into three
 * fields, hexToLong and hexToWord read hex digits, and readLine takes keys from a console and
 * echoes them through a PcScreen.
 */
#include <gtest/gtest.h>

#include "binedit/hex_numbers.h"
#include "binedit/line_reader.h"
#include "binedit/split_arguments.h"
#include "pc/console.h"
#include "pc/pc_screen.h"

namespace {

using binedit::ArgumentFields;

struct SplitCase {
    const char* text;
    const char* one;
    const char* two;
    const char* three;
};

TEST(SplitArguments, SeparatorsBlanksAndEmptyFields) {
    // Leading blanks and tabs are skipped. A comma, blank or period ends a field, but a blank
    // followed by a comma also closes an empty field. Text after the third field, or after a blank
    // inside it, is dropped.
    const SplitCase cases[] = {
        {"100,17F", "100", "17F", ""},
        {"100 17F", "100", "17F", ""},
        {"100.17F", "100", "17F", ""},
        {"100, 17F", "100", "17F", ""},
        {"100 ,17F", "100", "", "17F"},  // a comma after a blank closes an empty field
        {" \t 0,FF,AB", "0", "FF", "AB"},
        {"0,FF,AB,CD", "0", "FF", "AB"},
        {"0,FF,Hello there", "0", "FF", "Hello"},
        {"1\t2,3", "1\t2", "3", ""},  // a tab inside a field is copied
        {"", "", "", ""},
        {"   ", "", "", ""},
        {",,X", "", "", "X"},
        {"0,1,0123456789ABCDEFGH", "0", "1", "0123456789ABCDE"},  // fields hold 15 characters
    };
    for (const auto& c : cases) {
        ArgumentFields f = binedit::splitArguments(c.text);
        EXPECT_EQ(f.fieldOne, c.one) << c.text;
        EXPECT_EQ(f.fieldTwo, c.two) << c.text;
        EXPECT_EQ(f.fieldThree, c.three) << c.text;
    }
}

TEST(HexNumbers, LeadingDigitsOnlyAndDigitLimits) {
    // Only leading hex digits count, and at most eight are read, so 123456789 gives 12345678H.
    // Eight digits fill all 32 bits, so 80000000 reads as INT32_MIN and FFFFFFFF as -1.
    const std::pair<const char*, std::int32_t> longs[] = {
        {"", 0},
        {"G1", 0},
        {"12G4", 0x12},
        {"ff", 0xFF},
        {"aBcD", 0xABCD},
        {"7FFFFFFF", 0x7FFFFFFF},
        {"80000000", INT32_MIN},
        {"FFFFFFFF", -1},
        {"123456789", 0x12345678},
    };
    for (const auto& [field, value] : longs) EXPECT_EQ(binedit::hexToLong(field), value) << field;
    // Words read at most four digits, so 12345 gives 1234H.
    const std::pair<const char*, std::uint16_t> words[] = {
        {"1234", 0x1234}, {"12345", 0x1234}, {"a5", 0xA5}, {"x", 0}, {"", 0}};
    for (const auto& [field, value] : words) EXPECT_EQ(binedit::hexToWord(field), value) << field;
}

struct LineRun {
    std::optional<std::string> line;
    std::string echo;
};

// The capacity counts one slot beyond the kept characters: 128 keeps 127, and 50 keeps 49, as the
// tests below check.
LineRun readOneLine(const std::string& keys, std::size_t capacity = 128) {
    pc::StringSource in(keys);
    pc::StringSink out;
    pc::Console console(in, out);
    pc::PcScreen screen(console);
    LineRun run;
    run.line = binedit::readLine(screen, capacity);
    screen.show();
    run.echo = out.text;
    return run;
}

TEST(ReadLine, EchoesKeptCharactersButNotEnter) {
    LineRun run = readOneLine("D 100\r");
    EXPECT_EQ(run.line, "D 100");
    EXPECT_EQ(run.echo, "D 100");
}

TEST(ReadLine, BackspaceTakesBackOneCharacterAndIsIgnoredOnAnEmptyLine) {
    // The first backspace comes on an empty line and echoes nothing. Each later one echoes
    // backspace, blank, backspace to wipe one character from the screen.
    LineRun run = readOneLine("\bab\b\bc\r");
    EXPECT_EQ(run.line, "c");
    EXPECT_EQ(run.echo, "ab\b \b\b \bc");
}

TEST(ReadLine, EscapeDropsTheLineAndGivesItselfAlone) {
    LineRun run = readOneLine(
        "abc\x1b"
        "def\r");
    // The typed characters are dropped without being erased from the echo, and the keys after ESC
    // are never read into the line.
    EXPECT_EQ(run.line, "\x1b");
    EXPECT_EQ(run.echo, "abc");
}

TEST(ReadLine, ExtendedKeysAndOtherControlsAreDroppedSilently) {
    // A zero byte starts an extended key, so 00H and the 48H after it both drop. 01H and 7FH are
    // dropped as other controls.
    LineRun run =
        readOneLine(std::string("a\0\x48\x01\x7f"
                                "b\r",
                                7));
    EXPECT_EQ(run.line, "ab");
    EXPECT_EQ(run.echo, "ab");
}

TEST(ReadLine, HighCharactersAreKept) {
    LineRun run = readOneLine("\x82\r");
    EXPECT_EQ(run.line, "\x82");
}

TEST(ReadLine, FullLineRingsButStillTakesBackspaceEnterAndEscape) {
    std::string full(127, 'x');
    // With 127 characters the line is full, so y and 01H each ring the bell instead of being kept.
    // Backspace still removes one x, and the last y then fits.
    LineRun run = readOneLine(full + "y\x01\by\r");
    EXPECT_EQ(run.line, std::string(126, 'x') + "y");
    EXPECT_EQ(run.echo, full + "\a\a\b \by");

    EXPECT_EQ(readOneLine(full + "z\x1b").line, "\x1b");
    // The file-name prompt keeps 49 characters.
    EXPECT_EQ(readOneLine(std::string(60, 'n') + "\r", 50).line, std::string(49, 'n'));
}

TEST(ReadLine, EndOfInputGivesNothing) {
    // Input that ends before Enter gives no line, and so does a zero byte that has no second key
    // byte after it.
    EXPECT_EQ(readOneLine("abc").line, std::nullopt);
    EXPECT_EQ(readOneLine(std::string("\0", 1)).line, std::nullopt);
}

}  // namespace
