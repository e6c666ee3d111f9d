/*
 * End-to-end tests of the binedit program: each test writes files into a fresh temporary
 * directory, runs binedit there with given words, standard input and environment, and then
 * compares its screen output, standard error, exit status and the files it leaves byte for byte.
 * Start-up failures, command sessions, the stream-mode editor, the printer file and the shell
 * escape are each checked this way, with the help summary and the "\n==" echo of each command line
 * as fixed parts of the expected text.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::ProgramCall;
using testsupport::ProgramRun;
using testsupport::readFile;
using testsupport::runProgram;
using testsupport::writeFile;

// Printed once at start-up after the form feed that stands for the cleared screen, so session
// tests expect "\f" + Summary first.
const std::string Summary =
    "\n"
    "            EDITING COMMAND SUMMARY\n"
    "==============================================\n"
    "D [start],[end]         <RETURN> : DUMP\n"
    "E start                 <RETURN> : EDIT\n"
    "M start,end,destination <RETURN> : MOVE BLOCK\n"
    "F start,end,data        <RETURN> : FILL BLOCK\n"
    "P start,end             <RETURN> : PRINT BLOCK\n"
    "C start,end             <RETURN> : CHECK SUM\n"
    "S start,end,ASCII data  <RETURN> : ASCII  SEARCH MAX. 15 characters\n"
    "B start,end,BINARY data <RETURN> : BINARY SEARCH MAX.  7 BYTEs\n"
    ". filename [argu1] [argu2]...<RETURN> : SHELL\n"
    "?                       <RETURN> : HELP\n"
    "Q                       <RETURN> : QUIT\n"
    "==============================================\n";

// The working directory is the test's directory, so relative names such as "rom.bin", and files
// written by scripts binedit starts ("seen", "out"), all land there.
ProgramRun binedit(const testsupport::TempDir& dir, std::vector<std::string> args,
                   const std::string& input,
                   std::vector<std::pair<std::string, std::string>> env = {}) {
    ProgramCall call;
    call.path = BINEDIT_PATH;
    call.args = std::move(args);
    call.input = input;
    call.env = std::move(env);
    call.workingDirectory = dir.path();
    return runProgram(call);
}

// A 32-byte file: 01 02 03, the 17 bytes "Hello, AAAA world", FFH, then 11 zeros. C 0,2 sums 1 + 2
// + 3 = 0006; "AAAA" starts at 0AH, so S finds the three overlapping "AA" at 0A-0C; "ll" (6C 6C,
// either case of hex) is at 05H; search ranges past the file's end are accepted.
TEST(BineditSession, SeveralCommandsByteForByte) {
    testsupport::TempDir dir;
    const std::string original =
        std::string("\x01\x02\x03Hello, AAAA world\xff", 21) + std::string(11, '\0');
    writeFile(dir.file("rom.bin"), original);
    ProgramRun run = binedit(dir, {"rom.bin"},
                             "C 0,2\n"
                             "F 18,1F,1234\n"
                             "d 10\n"
                             "S 0,FF,AA\n"
                             "B 0,FF,6c6C\n"
                             "M 3,7,19\n"
                             "C\n"
                             "x\n"
                             "D\n"
                             "Q\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
              "\f" + Summary +
                  ">Current file name : rom.bin\n>File length : 32 bytes\n"
                  "\n==C 0,2\n0006"
                  "\n==F 18,1F,1234"
                  "\n==d 10\nPress <ESC> to terminate display \n"
                  "\n000010  6F 72 6C 64 FF 00 00 00 --34 34 34 34 34 34 34 34 orld....44444444\n"
                  "\n==S 0,FF,AA\n00000A\n00000B\n00000C"
                  "\n==B 0,FF,6c6C\n000005"
                  "\n==M 3,7,19"
                  "\n==C\n0001"
                  "\n==x\nUnknown command.\n"
                  "\n==D\n Over range ! \n"
                  "\n==Q Wait...");
    // Fill first, then the move: "Hello" from 03H-07H lands over 19H-1DH, leaving 34H only at 18H,
    // 1EH and 1FH.
    std::string expected = original;
    expected.replace(0x18, 8, std::string(8, '\x34'));
    expected.replace(0x19, 5, "Hello");
    EXPECT_EQ(readFile(dir.file("rom.bin")), expected);
}

// Input ends without a newline and without Q: the pending line is echoed and the program quits
// with " Wait..." and status 0; the 16 characters are exactly "\n==C 0,1 Wait...".
TEST(BineditSession, EndOfInputQuitsAsQDoes) {
    testsupport::TempDir dir;
    writeFile(dir.file("f"), "abc");
    ProgramRun run = binedit(dir, {"f"}, "C 0,1");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.substr(run.out.size() - 16), "\n==C 0,1 Wait...");
}

// In stream mode the editor's text is the byte stream: the clear of the screen as a form feed, the
// page, the key help, and what each key echoes; cursor moves write nothing.
TEST(BineditEditor, EditsInStreamModeByteForByte) {
    // Bytes 00H-1FH, so the page shows one full row at 000010 and an empty row 000020 padded with
    // 52 blanks.
    testsupport::TempDir dir;
    std::string original(0x20, '\0');
    for (int i = 0; i < 0x20; ++i) original[i] = static_cast<char>(i);
    writeFile(dir.file("f"), original);
    std::string keys = "E 1A\n41\x18";
    keys += '\0';  // Right: 00H and its scan code
    // After the 00H, 4DH completes Right; 'z' goes in as ASCII after Ctrl X, and ESC returns to
    // the prompt.
    keys +=
        "\x4Dz\x1b"
        "C 10,11\n"
        "Q\n";
    ProgramRun run = binedit(dir, {"f"}, keys);
    EXPECT_EQ(run.status, 0);
    // The checksum of the edited bytes is 41H + 7AH = 00BB.
    const std::string expected =
        "\n==E 1A\f"
        "000010  10 11 12 13 14 15 16 17 --18 19 1A 1B 1C 1D 1E 1F ................\n"
        "000020" +
        std::string(52, ' ') +
        "\n[ESC]: back to command prompt, [Ctrl X]: Toggle between BINARY and ASCII"
        "4@1Az7A"
        "\n==C 10,11\n00BB"
        "\n==Q Wait...";
    ASSERT_GE(run.out.size(), expected.size());
    EXPECT_EQ(run.out.substr(run.out.size() - expected.size()), expected);
    std::string edited = original;
    edited[0x10] = 'A';
    edited[0x11] = 'z';
    EXPECT_EQ(readFile(dir.file("f")), edited);
}

TEST(BineditStartUp, FailuresAndTheirStatuses) {
    testsupport::TempDir dir;
    writeFile(dir.file("f"), "abc");
    // Two file names are refused before any screen is drawn, with status 2 rather than the 1 of a
    // refused file.
    ProgramRun two = binedit(dir, {"f", "g"}, "");
    EXPECT_EQ(two.out, "\nCommand error !\n");
    EXPECT_EQ(two.status, 2);

    // With no name, the prompt reads one line; the form feed after "f" clears the screen before
    // the summary.
    ProgramRun prompted = binedit(dir, {}, "f\nq\n");
    EXPECT_EQ(prompted.out.substr(0, 21), "\nInput file name > f\f");
    EXPECT_NE(prompted.out.find(">Current file name : f\n>File length : 3 bytes\n"),
              std::string::npos);
    EXPECT_EQ(prompted.status, 0);
}

// The DOS text on the screen, the reason in plain words on standard error.
TEST(BineditStartUp, ARefusedFileIsNamedWithItsReason) {
    testsupport::TempDir dir;
    writeFile(dir.file("big"), "");
    // A sparse file one byte over the limit of 7FFFFFFFH bytes.
    ASSERT_EQ(truncate(dir.file("big").c_str(), 0x80000000LL), 0);
    struct Case {
        std::vector<std::string> words;
        std::string input;
        std::string out;
        std::string err;
    };
    const std::string notFound = "\n\nFile not found !\n";
    // Every case ends with status 1 and its reason on standard error; the screen keeps the DOS
    // message, so a directory and an empty name both read "File not found !".
    const Case cases[] = {
        {{"nothere"},
         "",
         notFound,
         "binedit: cannot edit nothere: there is no such file (binedit never creates one)\n"},
        {{"."}, "", notFound, "binedit: cannot edit .: it is a directory\n"},
        {{"big"},
         "q\n",
         "\n\nFile error !\n",
         "binedit: cannot edit big: it is 2147483648 bytes long; binedit edits files of up to "
         "2147483647 bytes\n"},
        {{}, "f\x1b", "\nInput file name > f" + notFound, "binedit: no file name given\n"},
        {{""}, "", notFound, "binedit: no file name given\n"},
    };
    for (const Case& c : cases) {
        ProgramRun run = binedit(dir, c.words, c.input);
        EXPECT_EQ(run.out, c.out) << c.err;
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.status, 1) << c.err;
    }
}

TEST(BineditStartUp, AReadOnlyFileIsRefusedAsSuch) {
    if (geteuid() == 0) GTEST_SKIP() << "run as root: a read-only file is writable all the same";
    testsupport::TempDir dir;
    writeFile(dir.file("readonly"), "abc");
    // Mode 0444 leaves the file readable but not writable.
    ASSERT_EQ(chmod(dir.file("readonly").c_str(), 0444), 0);
    ProgramRun run = binedit(dir, {"readonly"}, "");
    EXPECT_EQ(run.out, "\n\nFile not found !\n");
    EXPECT_EQ(run.err,
              "binedit: cannot edit readonly: it is read-only (no permission to write it)\n");
    EXPECT_EQ(run.status, 1);
}

TEST(BineditStartUp, AFileOfTwoGigabytesLessOneByteIsEdited) {
    testsupport::TempDir dir;
    const std::string big = dir.file("big");
    writeFile(big, "");
    // The largest accepted length; the sparse file reads as zeros, so the checksum of its last
    // three bytes is 0000.
    ASSERT_EQ(truncate(big.c_str(), 0x7FFFFFFFLL), 0);
    ProgramRun run = binedit(dir, {"big"}, "C 7FFFFFFD,7FFFFFFF\nq\n");
    EXPECT_NE(run.out.find(">File length : 2147483647 bytes\n"), std::string::npos);
    EXPECT_NE(run.out.find("\n==C 7FFFFFFD,7FFFFFFF\n0000\n=="), std::string::npos);
    EXPECT_EQ(run.status, 0);
}

TEST(BineditPrint, ListingIsAppendedToThePrinterFile) {
    testsupport::TempDir dir;
    writeFile(dir.file("f"), "0123456789ABCDEFGH");
    writeFile(dir.file("printer"), "before\n");
    // BINEDIT_PRINTER names the file the listing is appended to; "before\n" must survive ahead of
    // it.
    ProgramRun run = binedit(dir, {"f"}, "P 0,11\nq\n", {{"BINEDIT_PRINTER", dir.file("printer")}});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("\n==P 0,11\nPress <ESC> to terminate printing \n\n==q"),
              std::string::npos);
    // The short last row pads its hex part with 44 blanks: a full row's hex is 50 characters, "47
    // 48 " is 6, so the ASCII column still lines up.
    EXPECT_EQ(readFile(dir.file("printer")),
              "before\n"
              "\n000000  30 31 32 33 34 35 36 37 --38 39 41 42 43 44 45 46 0123456789ABCDEF"
              "\n000010  47 48 " +
                  std::string(44, ' ') + "GH\n");
}

TEST(BineditShellEscape, ProgramSeesTheLastChangeAndGetsItsWords) {
    testsupport::TempDir dir;
    writeFile(dir.file("f"), "abcdef");
    // Started as "show.com": the name without an extension is tried with .com first.
    writeFile(dir.file("show.com"),
              "#!/bin/sh\n"
              "echo \"args:$#:$*\" > seen\n"
              "cat f >> seen\n"
              "exit 3\n");
    chmod(dir.file("show.com").c_str(), 0755);
    // Words are split at commas, blanks and tabs; sixteen are given but the script counts 14, and
    // its exit status 3 leaves binedit's status 0.
    ProgramRun run = binedit(dir, {"f"},
                             "F 1,2,7A\n"
                             ".  show one,two\t three,4,5,6,7,8,9,10,11,12,13,14,15,16\n"
                             "D\n"
                             ".\n"
                             ". nothere\n"
                             "q\n");
    EXPECT_EQ(run.status, 0);
    // "azzdef" shows that the fill of 01H-02H is in the file before the started program reads it.
    EXPECT_EQ(readFile(dir.file("seen")),
              "args:14:one two three 4 5 6 7 8 9 10 11 12 13 14\nazzdef");
    // Nothing from the script reaches the screen, so the next prompt follows the echoed command
    // line directly.
    std::size_t shell = run.out.find("16\n");
    ASSERT_NE(shell, std::string::npos);
    EXPECT_EQ(run.out.substr(shell, 10), "16\n\n==D\nPr");
    EXPECT_NE(
        run.out.find("\n==.\nUnknown command\n\n==. nothere\n\nFile not found or Argument error\n"
                     "\n==q Wait..."),
        std::string::npos);
}

TEST(BineditShellEscape, NameWithAnExtensionIsStartedAsItIs) {
    testsupport::TempDir dir;
    writeFile(dir.file("f"), "x");
    writeFile(dir.file("run.sh"), "#!/bin/sh\necho ran > out\n");
    writeFile(dir.file("run.sh.com"), "#!/bin/sh\necho wrong > out\n");
    chmod(dir.file("run.sh").c_str(), 0755);
    chmod(dir.file("run.sh.com").c_str(), 0755);
    // The name has an extension, so run.sh.com, which would write "wrong", must not be the one
    // started.
    ProgramRun run = binedit(dir, {"f"}, ". ./run.sh\nq\n");
    EXPECT_EQ(readFile(dir.file("out")), "ran\n");
}

}  // namespace
