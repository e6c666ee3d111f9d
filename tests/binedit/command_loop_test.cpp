#include "binedit/command_loop.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "pc/program_exit.h"
#include "session_fixture.h"

namespace {

using testsupport::countingBytes;
using testsupport::SessionFixture;

const std::string Syntax = "\nSyntax error.\n";
const std::string Over = "\nOver range !\n";
const std::string Over2 = "\n Over range ! \n";

std::string run(SessionFixture& f, const std::string& line) {
    binedit::runCommandLine(f.session(), line);
    return f.takeOutput();
}

TEST(Dispatch, ChecksInTheirOrder) {
    SessionFixture f(countingBytes(0x200));
    struct Case {
        const char* line;
        std::string answer;
    };
    const Case cases[] = {
        {"", ""},
        {"\x1b", ""},
        {"F 0,10", Syntax},
        {"M 0,10", Syntax},
        {"S 0,10", Syntax},
        {"B 0,10", Syntax},
        {"F 300,10", Syntax},  // a missing field before any range check
        {"C 10,5", Over},
        {"C 200,200", Over},
        {"P 100", Over},  // the end reads as 0
        {"F 10,5,0", Over},
        {"S 200,300,A", Over},
        {"B 10,5,41", Over},
        {"M 10,5,0", Over},
        {"M 0,5,200", Over},
        {"M 200,205,0", Over},
        {"E 200", Over2},
        {"D 200", Over2},
        {" D 0", "\nUnknown command.\n"},  // the letter must be the first character
        {"X", "\nUnknown command.\n"},
        {"c", "\n0000"},  // C alone: byte 0; small letters work
        {"C 1,2", "\n0003"},
        {"C 1FF,FFFFFFF", "\n00FF"},  // the end is clamped to the file
        {"S 0,1FF,ABC", "\n000041\n000141"},
        {"S 0,1FF,abc", "\n000061\n000161"},
        {"B 0,140,4142", "\n000041"},
        {"B 0,3,00", "\n000000\n000001\n000002\n000003"},
        // E 1FF is accepted: the editor draws its page and, at the end of input, leaves.
        {"E 1FF",
         "\f0001F0  F0 F1 F2 F3 F4 F5 F6 F7 --F8 F9 FA FB FC FD FE FF ................\n"
         "000200" +
             std::string(52, ' ') +
             "\n[ESC]: back to command prompt, [Ctrl X]: Toggle between BINARY and ASCII"},
        // Addresses of 80000000H and above are refused before any file positioning.
        {"C 80000000,1", Over},
        {"F FFFFFFFF,1,0", Over},
        {"M 0,1,80000000", Over},
        {"S 80000000,FFFFFFFF,A", Over},
        {"P FFFFFFF0,FFFFFFFF", Over},
        {"D 80000000", Over2},
        {"E 80000000", Over2},
    };
    for (const auto& c : cases) EXPECT_EQ(run(f, c.line), c.answer) << c.line;
    EXPECT_EQ(f.contents(), countingBytes(0x200));
}

TEST(Dispatch, EmptyFileAnswersOverOnceFieldsAreGiven) {
    SessionFixture f("");
    EXPECT_EQ(run(f, "D"), Over2);
    EXPECT_EQ(run(f, "E"), Over2);
    EXPECT_EQ(run(f, "C"), Over);
    EXPECT_EQ(run(f, "P"), Over);
    EXPECT_EQ(run(f, "F 0,0"), Syntax);
    EXPECT_EQ(run(f, "F 0,0,0"), Over);
    EXPECT_EQ(run(f, "M 0,0,0"), Over);
}

TEST(Dispatch, MoveEndIsShortenedToFitTheFile) {
    std::string bytes = countingBytes(0x180);
    SessionFixture f(bytes);
    EXPECT_EQ(run(f, "M 0,FF,100"), "");
    std::string expected = bytes;
    expected.replace(0x100, 0x80, bytes.substr(0, 0x80));
    EXPECT_EQ(f.contents(), expected);
}

TEST(Dispatch, FillTakesTheLowByteOfFourDigits) {
    SessionFixture f(countingBytes(0x40));
    EXPECT_EQ(run(f, "F 10,1F,1234"), "");
    EXPECT_EQ(f.contents().substr(0x10, 0x10), std::string(0x10, '\x34'));
    EXPECT_EQ(run(f, "f 3f,ffff,ab"), "");
    EXPECT_EQ(f.contents().substr(0x3f), "\xab");
}

std::string dumpLines(SessionFixture& f, const std::string& line) {
    binedit::runCommandLine(f.session(), line);
    std::string out = f.takeOutput();
    std::string addresses;
    for (std::size_t at = out.find("\n0"); at != std::string::npos; at = out.find("\n0", at + 1))
        addresses += out.substr(at + 1, 6) + " ";
    return addresses;
}

TEST(Dump, AddressesAndContinuation) {
    SessionFixture f(countingBytes(0x110));
    EXPECT_EQ(dumpLines(f, "D"), "000000 000010 000020 000030 000040 000050 000060 000070 ");
    EXPECT_EQ(dumpLines(f, "D"), "000080 000090 0000A0 0000B0 0000C0 0000D0 0000E0 0000F0 ");
    EXPECT_EQ(dumpLines(f, "D"), "000100 ");
    EXPECT_EQ(run(f, "D"), Over2);
    EXPECT_EQ(dumpLines(f, "D 105"), "000100 ");
    EXPECT_EQ(run(f, "D 200,300"), Over2);
    EXPECT_EQ(run(f, "D"), Over2);  // the start of the refused dump is kept
    EXPECT_EQ(dumpLines(f, "D 20,3F"), "000020 000030 ");
    EXPECT_EQ(dumpLines(f, "D"), "000040 000050 000060 000070 000080 000090 0000A0 0000B0 ");
}

TEST(Dump, ExactOutputOfAShortRange) {
    SessionFixture f(countingBytes(0x120));
    EXPECT_EQ(run(f, "D 105,10A"),
              "\nPress <ESC> to terminate display \n"
              "\n000100  00 01 02 03 04 05 06 07 --08 09 0A " +
                  std::string(15, ' ') + "..........." + "\n");
}

TEST(Dump, EndBelowTheStartLineShowsNoLines) {
    SessionFixture f(countingBytes(0x200));
    const std::string empty = "\nPress <ESC> to terminate display \n\n";
    EXPECT_EQ(run(f, "D 100,80"), empty);
    EXPECT_EQ(run(f, "D 105,FF"), empty);
    EXPECT_EQ(dumpLines(f, "D 105,102"), "000100 ");
    EXPECT_EQ(run(f, "D 10,FFFFFFFF"), empty);
    EXPECT_EQ(dumpLines(f, "D"), "000000 000010 000020 000030 000040 000050 000060 000070 ");
}

TEST(Print, LinesGoToThePrinterWithBareLineFeeds) {
    SessionFixture f(countingBytes(0x40));
    EXPECT_EQ(run(f, "P 10,21"), "\nPress <ESC> to terminate printing \n");
    EXPECT_EQ(f.printed(),
              "\n000010  10 11 12 13 14 15 16 17 --18 19 1A 1B 1C 1D 1E 1F ................"
              "\n000020  20 21 " +
                  std::string(44, ' ') + " !\n");
}

TEST(Summary, QuestionMarkShowsTheStartUpSummaryAgain) {
    SessionFixture f("abc");
    std::string out = run(f, "?");
    EXPECT_EQ(out.substr(0, 41), "\n            EDITING COMMAND SUMMARY\n====");
    EXPECT_NE(out.find(">Current file name : " + f.path() + "\n>File length : 3 bytes\n"),
              std::string::npos);
}

TEST(Quit, SaysWaitAndEndsWithStatusZero) {
    SessionFixture f("abc");
    try {
        binedit::runCommandLine(f.session(), "q");
        FAIL();
    } catch (const pc::ProgramExit& e) {
        EXPECT_EQ(e.status, 0);
    }
    EXPECT_EQ(f.output(), " Wait...");
}

}  // namespace

namespace {

// The descriptor the fixture's working file holds, found by its path.
int descriptorOf(const std::string& path) {
    for (int fd = 3; fd < 1024; ++fd) {
        char link[4096];
        const std::string name = "/proc/self/fd/" + std::to_string(fd);
        ssize_t n = readlink(name.c_str(), link, sizeof link);
        if (n > 0 && std::string(link, static_cast<std::size_t>(n)) == path) return fd;
    }
    return -1;
}

// A close the system refuses (here: the descriptor is gone already, as a lost write-back on a
// network file system would be reported) is said, and a run that went well ends with status 1.
TEST(Finish, AFailedCloseIsSaidAndEndsTheRunWithStatusOne) {
    SessionFixture f("abc");
    // Captured first: the capture takes a descriptor, which must not be the one freed below.
    testing::internal::CaptureStderr();
    const int fd = descriptorOf(f.path());
    ASSERT_GE(fd, 0);
    ASSERT_EQ(close(fd), 0);
    const int status = binedit::finishSession(f.session(), binedit::ExitSuccess);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, binedit::ExitFileError);
    EXPECT_EQ(said, "binedit: " + f.path() +
                        " could not be closed (Bad file descriptor); the last changes may not be "
                        "in it\n");
    EXPECT_FALSE(f.session().file.isOpen());
    // A run that ends by a signal keeps its status.
    EXPECT_EQ(binedit::finishSession(f.session(), 130), 130);
}

}  // namespace
