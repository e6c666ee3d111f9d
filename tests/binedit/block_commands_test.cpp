#include "binedit/block_commands.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>

#include "binedit/working_file.h"
#include "pc/program_exit.h"
#include "session_fixture.h"

namespace {

using testsupport::countingBytes;
using testsupport::SessionFixture;

TEST(Checksum, LowSixteenBitsOfTheSum) {
    struct Case {
        std::string bytes;
        const char* shown;
    };
    const Case cases[] = {
        {"\x01\x02\x03", "\n0006"},
        {std::string(0x100, '\xff'), "\nFF00"},
        {std::string(0x101, '\xff'), "\nFFFF"},
        {std::string(0x102, '\xff'), "\n00FE"},
    };
    for (const auto& c : cases) {
        SessionFixture f(c.bytes + "tail");
        binedit::checksumRange(f.session(), 0, static_cast<std::int32_t>(c.bytes.size()) - 1);
        EXPECT_EQ(f.output(), c.shown);
    }
}

TEST(Checksum, SpansBlocks) {
    std::string bytes(binedit::BlockSize * 2 + 5, '\x01');
    SessionFixture f(bytes);
    binedit::checksumRange(f.session(), 3, static_cast<std::int32_t>(bytes.size()) - 1);
    char expected[8];
    std::snprintf(expected, sizeof expected, "\n%04X",
                  static_cast<unsigned>((bytes.size() - 3) & 0xFFFF));
    EXPECT_EQ(f.output(), expected);
}

TEST(Fill, SetsTheRangeOnlyAndKeepsTheLength) {
    SessionFixture f(countingBytes(0x200));
    binedit::fillBlock(f.session(), 0x10, 0x1F, 0xA5);
    std::string expected = countingBytes(0x200);
    for (int i = 0x10; i <= 0x1F; ++i) expected[i] = '\xa5';
    EXPECT_EQ(f.contents(), expected);
    EXPECT_EQ(f.output(), "");
}

TEST(Fill, RefusedPositionEndsTheProgram) {
    SessionFixture f("abc");
    try {
        binedit::fillBlock(f.session(), -1, 1, 0);
        FAIL();
    } catch (const pc::ProgramExit& e) {
        EXPECT_EQ(e.status, 1);
    }
    EXPECT_EQ(f.output(), "\n File error ! \n");
}

// What a byte-by-byte copy through a separate buffer gives: a true copy.
std::string trueCopy(std::string bytes, std::size_t start, std::size_t end,
                     std::size_t destination) {
    std::string source = bytes.substr(start, end - start + 1);
    bytes.replace(destination, source.size(), source);
    return bytes;
}

TEST(Move, IsATrueCopyForEveryOverlap) {
    struct Case {
        std::size_t length, start, end, destination;
    };
    const std::size_t big = binedit::BlockSize;
    const Case cases[] = {
        {0x200, 0x100, 0x1FF, 0},         // down, apart
        {0x200, 0, 0xFF, 0x80},           // up, overlapping, short
        {0x200, 0x80, 0x17F, 0},          // down, overlapping
        {0x1000, 0, 0xBFF, 0x100},        // up, overlapping, many 512-byte pieces
        {big * 3, 5, big * 2 + 7, 1000},  // up, overlapping, several blocks
        {big * 3, 1000, big * 2 + 7, 5},  // down, overlapping, several blocks
    };
    for (const auto& c : cases) {
        std::string bytes = countingBytes(c.length);
        for (std::size_t i = 0; i < bytes.size(); i += 251) bytes[i] = static_cast<char>(i / 251);
        SessionFixture f(bytes);
        binedit::moveBlock(f.session(), static_cast<std::int32_t>(c.start),
                           static_cast<std::int32_t>(c.end),
                           static_cast<std::int32_t>(c.destination));
        EXPECT_TRUE(f.contents() == trueCopy(bytes, c.start, c.end, c.destination))
            << c.start << "," << c.end << "," << c.destination;
        EXPECT_EQ(f.output(), "");
    }
}

}  // namespace

namespace {

// Another program cut the file shorter after binedit measured it: a fill never writes behind the
// new end (the file would grow), a checksum gives no sum of less than its range, and a move copies
// nothing it could not read. The fill and checksum end the program with the reason on standard
// error; the move answers at the prompt.
TEST(BlockCommands, AFileCutShorterUnderThemIsAFileError) {
    struct Case {
        const char* what;
        std::function<void(binedit::Session&)> command;
        int status;  // 0: back to the prompt
        const char* said;
    };
    const Case cases[] = {
        {"fill", [](binedit::Session& s) { binedit::fillBlock(s, 0x10, 0x1FF, 0xA5); }, 1,
         "binedit: the fill failed at 000010: the file is now 256 bytes long\n"},
        {"checksum", [](binedit::Session& s) { binedit::checksumRange(s, 0x10, 0x1FF); }, 1,
         "binedit: the checksum failed at 000010: the file is now 256 bytes long\n"},
        {"move", [](binedit::Session& s) { binedit::moveBlock(s, 0x100, 0x1FF, 0); }, 0, ""},
    };
    for (const Case& c : cases) {
        SessionFixture f(countingBytes(0x200));
        ASSERT_EQ(truncate(f.path().c_str(), 0x100), 0);
        int status = 0;
        testing::internal::CaptureStderr();
        try {
            c.command(f.session());
        } catch (const pc::ProgramExit& e) {
            status = e.status;
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said) << c.what;
        EXPECT_EQ(status, c.status) << c.what;
        EXPECT_EQ(f.output(), "\n File error ! \n") << c.what;
        EXPECT_EQ(f.contents(), countingBytes(0x100)) << c.what;
    }
}

}  // namespace
