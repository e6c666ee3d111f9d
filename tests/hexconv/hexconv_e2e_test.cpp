// Runs the built hexconv through pipes and compares its output and files byte for byte.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::readFile;
using testsupport::writeFile;

// Every run's standard output starts with this banner, so each expected output below is the banner
// followed by prompts, echoed answers and an ending.
const std::string Banner =
    "HEXCONV  hex file to binary image converter\n"
    "Reads an Intel 80/86, Motorola S1 or Tektronix hex file and writes its bytes\n"
    "as a binary image (OBJ file) that begins at address 0000H.\n"
    "\n";
// Prompts end without a line end. The program echoes each answer after its prompt and then ends
// the line, so expectations read prompt + answer + "\n".
const std::string SourcePrompt = "HEX file name:";
const std::string OutputPrompt = "OBJ file name:";
const std::string FormatPrompt =
    "HEX file format (<I>INTEL(80/86) /<M>MOTOROLA(S1) /<T>TEKTRONICS) :";
// Printed after "Wait..." once the format is accepted. The Motorola and Tektronix titles appear
// inline in their cases.
const std::string IntelTitle = "INTEL 80/86 Hex to Binary converter\n";
const std::string Complete = "Convert complete \n";
// The last text shown when an allocation fails. The out-of-memory test matches it at the end of
// standard output.
const std::string AllocationFailure = "Memory work buffer allocation error !\n";

// The ending of every successful run. The leading line end closes the last prompt line; when all
// three answers come from the command line, it stands alone after the banner.
std::string successTail(const std::string& title) {
    return "\nWait...\n" + title + Complete;
}

// Each test gets a fresh temporary directory, and every run uses it as its working directory, so
// relative names such as "in.hex" resolve there.
class Hexconv : public ::testing::Test {
  protected:
    // Starts the built program at HEXCONV_PATH with args as its words and input as its standard
    // input. It returns the exit status and the captured standard output and standard error.
    testsupport::ProgramRun run(std::vector<std::string> args, std::string input = "") {
        testsupport::ProgramCall call;
        call.path = HEXCONV_PATH;
        call.args = std::move(args);
        call.input = std::move(input);
        call.workingDirectory = dir.path();
        return testsupport::runProgram(call);
    }
    // Converts text as an Intel file from the command line and gives the output file.
    std::string convertIntel(const std::string& text) {
        writeFile(dir.file("in.hex"), text);
        testsupport::ProgramRun r = run({"in.hex", "out.bin", "I"});
        // These are EXPECT rather than ASSERT checks, because ASSERT_* cannot be used in a
        // function that returns a value. A failed run is reported here, and the caller's
        // comparison of the file still runs.
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, Banner + successTail(IntelTitle));
        return readFile(dir.file("out.bin"));
    }
    // access() follows symbolic links, so this checks the file a name leads to, inside the test
    // directory.
    bool exists(const std::string& name) { return ::access(dir.file(name).c_str(), F_OK) == 0; }

    // Created anew for each test.
    testsupport::TempDir dir;
};

// Large images compare by size and first difference instead of dumping both.
::testing::AssertionResult sameBytes(const std::string& actual, const std::string& expected) {
    // Equal strings pass without building a message.
    if (actual == expected) return ::testing::AssertionSuccess();
    // at stops at the first differing byte, or at the shorter length when one string is a prefix
    // of the other. For example, 256 and 384 bytes that agree throughout report offset 256.
    std::size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
    return ::testing::AssertionFailure() << "sizes " << actual.size() << " and " << expected.size()
                                         << ", first difference at offset " << at;
}

// Builds an expected image: size bytes of 00H, with each part's data written over the zeros at its
// offset. Parts apply in order, so a later part overwrites an earlier one where they overlap.
// string::replace lengthens the string when data runs past the end, so every part must lie inside
// size.
std::string image(std::size_t size, std::vector<std::pair<std::size_t, std::string>> parts = {}) {
    std::string bytes(size, '\0');
    for (const auto& [at, data] : parts) bytes.replace(at, data.size(), data);
    return bytes;
}

// "intel" is taken by its first letter, and the fourth word is ignored. The records use CR LF line
// ends.
TEST_F(Hexconv, ConvertsFromTheCommandLineIgnoringWordsAfterTheThird) {
    writeFile(dir.file("in.hex"), ":0400000001020304F2\r\n:01008500AAD0\r\n:00000001FF\r\n");
    testsupport::ProgramRun r = run({"in.hex", "out.bin", "intel", "extra"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, Banner + successTail(IntelTitle));
    // The highest stored address is 0085H, which lies in the second 128-byte block, so the image
    // is 256 bytes long.
    EXPECT_EQ(readFile(dir.file("out.bin")), image(256, {{0, "\x01\x02\x03\x04"}, {0x85, "\xAA"}}));
}

// Each case gives part of the answers on the command line and the rest on standard input. Only the
// missing answers are prompted for.
TEST_F(Hexconv, AsksForWhatTheCommandLineLeavesOutAndAsksAgainOnAnEmptyAnswer) {
    writeFile(dir.file("in.hex"), ":01000000FF00\n");
    struct Case {
        std::vector<std::string> words;
        std::string input;
        std::string prompts;
    };
    // In the first case the leading "\n" and the "\r\n" both count as empty answers, so each of
    // the first two prompts is printed twice. Lower-case "i" and "Int" both select Intel.
    const Case cases[] = {
        {{},
         "\nin.hex\n\r\nout.bin\ni\n",
         SourcePrompt + "\n" + SourcePrompt + "in.hex\n" + OutputPrompt + "\n" + OutputPrompt +
             "out.bin\n" + FormatPrompt + "i\n"},
        {{"in.hex"}, "out.bin\nInt\n", OutputPrompt + "out.bin\n" + FormatPrompt + "Int\n"},
        {{"in.hex", "out.bin"}, "\nI\n", FormatPrompt + "\n" + FormatPrompt + "I\n"},
        // Backspace takes a typed character back; a last answer without a line end counts.
        {{"in.hex", "out.bin"}, "x\bI", FormatPrompt + "x\b \bI\n"},
    };
    for (const Case& c : cases) {
        ::unlink(dir.file("out.bin").c_str());
        // out.bin is removed before each run, so the file compared below was made by this case. A
        // single byte at 0000H gives one 128-byte block.
        testsupport::ProgramRun r = run(c.words, c.input);
        EXPECT_EQ(r.status, 0) << c.input;
        EXPECT_EQ(r.out, Banner + c.prompts + successTail(IntelTitle)) << c.input;
        EXPECT_EQ(readFile(dir.file("out.bin")), image(128, {{0, "\xFF"}})) << c.input;
    }
}

// The 128-character answer is echoed, refused with a message, and asked for again. No file of that
// name is created.
TEST_F(Hexconv, AnAnswerOver127CharactersIsRefusedAndAskedAgain) {
    writeFile(dir.file("in.hex"), "");
    std::string longName(128, 'n');
    testsupport::ProgramRun r = run({"in.hex"}, longName + "\nout.bin\nI\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, Banner + OutputPrompt + longName +
                         "\nAnswer too long: 127 characters at most\n" + OutputPrompt +
                         "out.bin\n" + FormatPrompt + "I\n" + successTail(IntelTitle));
    EXPECT_FALSE(exists(longName));
    EXPECT_TRUE(exists("out.bin"));
}

// The output length is the highest stored address rounded up to whole 128-byte blocks, and it is
// never less than one block. For example, 007FH gives 128, 0080H gives 256 and FFFFH gives 65,536.
TEST_F(Hexconv, OutputRunsFromAddressZeroToTheEndOfTheHighestBlock) {
    EXPECT_EQ(convertIntel(""), image(128));
    // A line that is not a record is passed over, and the end record stores nothing.
    EXPECT_EQ(convertIntel("no records here\n:00000001FF\n"), image(128));
    EXPECT_EQ(convertIntel(":01007F0011\n"), image(128, {{0x7F, "\x11"}}));
    EXPECT_EQ(convertIntel(":0100800022\n"), image(256, {{0x80, "\x22"}}));
    // sameBytes keeps a failure message short by reporting sizes and the first differing offset
    // instead of printing 64 KiB.
    EXPECT_TRUE(sameBytes(convertIntel(":01FFFF0033\n"), image(65536, {{0xFFFF, "\x33"}})));

    // Data at 8000H-80FFH only: 32,768 bytes of 00H come first.
    std::string records;
    // Builds 16 records of 16 bytes each (count 10H) covering 8000H-80FFH. Every data byte is 55H,
    // the character 'U'.
    for (int line = 0; line < 16; ++line) {
        char address[5];
        // Five characters hold four hex digits and the terminator. The last address, 80F0H, still
        // fits in four digits.
        std::snprintf(address, sizeof address, "%04X", 0x8000 + 16 * line);
        records += std::string(":10") + address + "00" + std::string(32, '5') + "00\n";
    }
    // 33,024 is 8100H: the highest address, 80FFH, rounded up to the end of its block.
    EXPECT_TRUE(sameBytes(convertIntel(records), image(33024, {{0x8000, std::string(256, 'U')}})));
}

// Records after a type 02 record go to the high bank. In the output, the high bank starts right
// after the block that holds the low bank's highest byte.
TEST_F(Hexconv, AHighBankFollowsTheLowBanksLastBlock) {
    // Low bank up to 0010H: the high bank starts at 128.
    EXPECT_EQ(convertIntel(":01001000AA00\n:020000021000EC\n:02000000BBCC00\n"),
              image(256, {{0x10, "\xAA"}, {128, "\xBB\xCC"}}));
    // Low bank up to its last block: the high bank starts at 65,536.
    EXPECT_TRUE(sameBytes(convertIntel(":01FF8000AA00\n:020000022000DC\n:01000100BB00\n"),
                          image(65536 + 128, {{0xFF80, "\xAA"}, {65537, "\xBB"}})));
    // Selected but empty: one block of zeros still follows.
    EXPECT_EQ(convertIntel(":01000000AA00\n:02000002F000FC\n"), image(256, {{0, "\xAA"}}));
    // Running past FFFFH repeats the bank from 0000H in the file.
    std::string wrap = ":02FFFF00CCDD00\n";
    // CCH lands at FFFFH and DDH wraps to 0000H. The extra block after FFFFH repeats the bank's
    // first block, so DDH shows up at offset 0 and again at 65,536.
    EXPECT_TRUE(
        sameBytes(convertIntel(wrap), image(65536 + 128, {{0, "\xDD"}, {0xFFFF, "\xCC\xDD"}})));
}

TEST_F(Hexconv, MotorolaAndTektronixFilesByTheirFormatLetters) {
    // The Motorola S1 record after the S9 line is not converted, so offset 0 stays 00H. Both files
    // store A1H B2H at 0100H, which needs three blocks: 384 bytes.
    writeFile(dir.file("m.hex"), "S0030000FC\nS1050100A1B2FF\nS9030000FC\nS1050000EEEEFF\n");
    writeFile(dir.file("t.hex"), "/01000215A1B2FF\n/00000000\n");
    struct Case {
        std::string source, format, title;
    };
    // The format is chosen by its first letter, in either case, whether a single letter or a whole
    // word is given.
    const Case cases[] = {
        {"m.hex", "m", "MOTOROLA S Hex to Binary converter\n"},
        {"m.hex", "motorola", "MOTOROLA S Hex to Binary converter\n"},
        {"t.hex", "T", "TEKTRONICS Hex to Binary converter\n"},
    };
    for (const Case& c : cases) {
        testsupport::ProgramRun r = run({c.source, "out.bin", c.format});
        EXPECT_EQ(r.status, 0) << c.format;
        EXPECT_EQ(r.out, Banner + successTail(c.title)) << c.format;
        EXPECT_EQ(readFile(dir.file("out.bin")), image(384, {{0x100, "\xA1\xB2"}})) << c.format;
    }
}

TEST_F(Hexconv, FailuresPrintTheirLineEndWithStatusOneAndCreateNothing) {
    writeFile(dir.file("in.hex"), ":01000000AA00\n");
    ::mkdir(dir.file("folder").c_str(), 0777);
    struct Case {
        std::vector<std::string> words;
        std::string input;
        std::string out;
    };
    // A directory counts as "not found". Format word "S" and an empty format word are both type
    // errors. An output in a missing directory fails only after "Wait..." and the title have been
    // printed. Standard input that ends while an answer is awaited is reported as "Answer
    // missing", even after an empty answer has already been asked again.
    const Case cases[] = {
        {{"missing.hex", "out.bin", "S"}, "", Banner + "\nSource file not found!\n"},
        {{"folder", "out.bin", "I"}, "", Banner + "\nSource file not found!\n"},
        {{"in.hex", "out.bin", "S"}, "", Banner + "\nHex format type error!\n"},
        {{"in.hex", "out.bin", ""}, "", Banner + "\nHex format type error!\n"},
        {{"in.hex", "no/such/dir/out.bin", "I"},
         "",
         Banner + "\nWait...\n" + IntelTitle + "dest file dir can not be made ?\n"},
        {{"in.hex", "out.bin"},
         "",
         Banner + FormatPrompt + "\nAnswer missing: the input has ended\n"},
        {{},
         "in.hex\n\n",
         Banner + SourcePrompt + "in.hex\n" + OutputPrompt + "\n" + OutputPrompt +
             "\nAnswer missing: the input has ended\n"},
    };
    for (const Case& c : cases) {
        testsupport::ProgramRun r = run(c.words, c.input);
        EXPECT_EQ(r.status, 1) << c.out;
        EXPECT_EQ(r.out, c.out);
        // None of these failures may leave out.bin behind, including the cases where the output
        // name was asked for on standard input.
        EXPECT_FALSE(exists("out.bin")) << c.out;
    }
}

TEST_F(Hexconv, AnOutputThatCannotBeWrittenWholeIsReportedInsteadOfCompleted) {
    // Writes to /dev/full fail with ENOSPC. The test is skipped where the device cannot be
    // written.
    if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
    writeFile(dir.file("in.hex"), ":01000000AA00\n");
    testsupport::ProgramRun r = run({"in.hex", "/dev/full", "I"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, Banner + "\nWait...\n" + IntelTitle +
                         "Output file could not be written completely!\n");
}

TEST_F(Hexconv, ASourceThatCannotBeReadIsReportedAndWritesNothing) {
    // Reading this file fails at once with an I/O error.
    testsupport::ProgramRun r = run({"/proc/self/mem", "out.bin", "I"});
    // The read failure comes after the title is printed, and out.bin must not be left behind
    // afterwards.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out,
              Banner + "\nWait...\n" + IntelTitle + "Source file could not be read completely!\n");
    EXPECT_FALSE(exists("out.bin"));
}

TEST_F(Hexconv, AnExistingOutputIsReplacedWithTheUsualPermissions) {
    writeFile(dir.file("out.bin"), std::string(1000, 'x'));
    ::chmod(dir.file("out.bin").c_str(), 0600);
    // The old 1000 bytes must not survive past the new 128-byte image, so the file is shortened as
    // well as rewritten.
    EXPECT_EQ(convertIntel(":01000000AA00\n"), image(128, {{0, "\xAA"}}));

    ::unlink(dir.file("out.bin").c_str());
    // The umask is fixed so the new file's mode can be predicted, then restored so the rest of the
    // test process keeps its old mask.
    mode_t old = ::umask(022);
    convertIntel("");
    ::umask(old);
    struct stat info {};
    ASSERT_EQ(::stat(dir.file("out.bin").c_str(), &info), 0);
    // 0666 with umask 022 gives 0644.
    EXPECT_EQ(info.st_mode & 0777, 0644u);
}

// Every '\n' becomes lineEnd. Any other byte, including a '\r' already in the text, passes through
// unchanged.
std::string withLineEnds(std::string text, const std::string& lineEnd) {
    std::string changed;
    for (char c : text) {
        if (c == '\n') {
            changed += lineEnd;
        } else {
            changed += c;
        }
    }
    return changed;
}

// In the Intel case the low bank ends at 0085H, which is two blocks. The high bank's 0010H lands
// at 256 + 10H, and one more block makes 384 bytes. The EEH record after the end record never
// lands.
TEST_F(Hexconv, LinesEndingInCrAloneGiveTheSameImageAsLineFeeds) {
    struct Case {
        std::string format, title, text, expected;
    };
    // Records after the end record must stay unread whatever ends the lines.
    const Case cases[] = {
        {"I", IntelTitle,
         ":0400000001020304F2\n:01008500AAD0\n:020000021000EC\n:02001000BBCC00\n:00000001FF\n"
         ":01000000EE00\n",
         image(384, {{0, "\x01\x02\x03\x04"}, {0x85, "\xAA"}, {256 + 0x10, "\xBB\xCC"}})},
        {"M", "MOTOROLA S Hex to Binary converter\n",
         "S0030000FC\nS1050100A1B2FF\nS1040180C3FF\nS9030000FC\nS1050000EEEEFF\n",
         image(512, {{0x100, "\xA1\xB2"}, {0x180, "\xC3"}})},
        {"T", "TEKTRONICS Hex to Binary converter\n", "/01000215A1B2FF\n/01800113C3FF\n/00000000\n",
         image(512, {{0x100, "\xA1\xB2"}, {0x180, "\xC3"}})},
    };
    for (const Case& c : cases) {
        // For "\n" and "\r", lineEnd[1] is the terminating zero, so the failure message prints
        // 10,0 or 13,0; for "\r\n" it prints 13,10.
        for (const char* lineEnd : {"\n", "\r", "\r\n"}) {
            writeFile(dir.file("in.hex"), withLineEnds(c.text, lineEnd));
            testsupport::ProgramRun r = run({"in.hex", "out.bin", c.format});
            EXPECT_EQ(r.status, 0) << c.format;
            EXPECT_EQ(r.out, Banner + successTail(c.title)) << c.format;
            EXPECT_EQ(readFile(dir.file("out.bin")), c.expected)
                << c.format << " with line end " << int(lineEnd[0]) << "," << int(lineEnd[1]);
        }
    }
}

// The output name reaches the source file by the same text, by a "./" spelling, by a hard link, or
// by a symbolic link in either position. Refusal therefore has to follow the file a name leads to,
// not its text. Only the banner and a line end reach standard output, and the source stays
// unchanged.
TEST_F(Hexconv, AnOutputThatIsTheSourceIsRefusedBeforeAnythingIsWritten) {
    const std::string source = ":01000000AA00\n";
    writeFile(dir.file("in.hex"), source);
    ASSERT_EQ(::link(dir.file("in.hex").c_str(), dir.file("hard.hex").c_str()), 0);
    ASSERT_EQ(::symlink("in.hex", dir.file("soft.hex").c_str()), 0);
    const std::pair<std::string, std::string> cases[] = {
        {"in.hex", "in.hex"},   {"in.hex", "./in.hex"}, {"in.hex", "hard.hex"},
        {"in.hex", "soft.hex"}, {"soft.hex", "in.hex"},
    };
    for (const auto& [from, to] : cases) {
        testsupport::ProgramRun r = run({from, to, "I"});
        EXPECT_EQ(r.status, 1) << from << " " << to;
        EXPECT_EQ(r.out, Banner + "\n") << from << " " << to;
        EXPECT_EQ(r.err, "hexconv: the output file is the source file; nothing written\n");
        EXPECT_EQ(readFile(dir.file("in.hex")), source) << from << " " << to;
    }
}

TEST_F(Hexconv, SignalsEndAReadOrWriteThatWaitsByThemselvesAndLeaveNoOutput) {
    // Two full banks: more than a pipe holds, so a write to a reader that does not read waits.
    writeFile(dir.file("in.hex"), ":01FFFF0033\n:020000021000EC\n:01FFFF0044\n");
    struct Case {
        std::string what;
        std::vector<std::string> words;
        // On Linux, opening a FIFO with O_RDWR does not wait. The test thus becomes both a peer
        // that never writes and a peer that never reads. Without it, hexconv has no peer at all.
        bool fifoHeldOpen;  // by this test: a writer that writes nothing, a reader that reads
                            // nothing
        int signalNumber;
    };
    const Case cases[] = {
        {"source FIFO with a silent writer", {"fifo", "out.bin", "I"}, true, SIGINT},
        {"source FIFO with a silent writer", {"fifo", "out.bin", "I"}, true, SIGTERM},
        {"source FIFO with a silent writer", {"fifo", "out.bin", "I"}, true, SIGHUP},
        {"source FIFO without a writer", {"fifo", "out.bin", "I"}, false, SIGHUP},
        {"source FIFO without a writer", {"fifo", "out.bin", "I"}, false, SIGINT},
        {"output FIFO without a reader", {"in.hex", "fifo", "I"}, false, SIGTERM},
        {"output FIFO whose reader does not read", {"in.hex", "fifo", "I"}, true, SIGINT},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
        // O_CLOEXEC keeps this descriptor out of hexconv. Otherwise hexconv would itself hold the
        // FIFO's other end.
        int heldOpen = c.fifoHeldOpen ? ::open(dir.file("fifo").c_str(), O_RDWR | O_CLOEXEC) : -1;
        testsupport::ProgramCall call;
        call.path = HEXCONV_PATH;
        call.args = c.words;
        call.workingDirectory = dir.path();
        call.signalNumber = c.signalNumber;
        // "Wait..." is written at once: the conversion is under way and will wait on the FIFO.
        call.signalWhen = [](const testsupport::ProgramRun& soFar) {
            return soFar.out.ends_with("Wait...");
        };
        testsupport::ProgramRun r = testsupport::runProgram(call);
        // timedOut false means the signal ended the wait. killedBy equal to the signal means the
        // process died from it rather than exiting.
        EXPECT_FALSE(r.timedOut) << c.what;
        EXPECT_EQ(r.killedBy, c.signalNumber) << c.what;
        EXPECT_EQ(r.out, Banner + "\nWait...\n" + IntelTitle) << c.what;
        EXPECT_FALSE(exists("out.bin")) << c.what;
        // The FIFO is closed and removed so the next case's mkfifo finds the name free.
        if (heldOpen >= 0) ::close(heldOpen);
        ::unlink(dir.file("fifo").c_str());
    }
}

// Runs hexconv with standard output a pipe whose reader is already gone; gives the exit status.
int runWithStandardOutputGone(const std::string& directory, const std::vector<std::string>& args) {
    int pipeEnds[2];
    // The read end is closed at once, so the child's first write to standard output meets a pipe
    // with no reader.
    if (::pipe(pipeEnds) != 0) return -1;
    ::close(pipeEnds[0]);
    pid_t pid = ::fork();
    if (pid == 0) {
        // As a shell starts a program: SIGPIPE at its default, whatever this test process set.
        ::signal(SIGPIPE, SIG_DFL);
        ::dup2(pipeEnds[1], 1);
        // Standard input and standard error come from /dev/null, so nothing waits for input and
        // nothing mixes into the test's own output.
        int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 2);
        // 126 and 127 follow the shell's codes for "cannot run" and "not found", so they are never
        // mistaken for hexconv's own statuses.
        if (::chdir(directory.c_str()) != 0) ::_exit(126);
        // argv[0] is the program path. The const_casts only meet execv's char* signature.
        std::vector<char*> argv{const_cast<char*>(HEXCONV_PATH)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(HEXCONV_PATH, argv.data());
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    int status = 0;
    // Polls every 10 ms. After 2000 polls, about 20 seconds, the child is killed, and the loop
    // waits until it is reaped.
    for (int waited = 0; ::waitpid(pid, &status, WNOHANG) == 0; ++waited) {
        if (waited == 2000) ::kill(pid, SIGKILL);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Death by a signal is reported as 128 plus the signal number, as shells do; SIGPIPE, for
    // example, gives 141.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST_F(Hexconv, AStandardOutputWhoseReaderIsGoneStillGivesTheWholeOutput) {
    writeFile(dir.file("in.hex"), ":0400000001020304F2\n:01FFFF0033\n");
    // With SIGPIPE at its default, a write to the closed pipe would kill the process. Exit status
    // 0 and a whole out.bin show the conversion outlives the lost standard output.
    EXPECT_EQ(runWithStandardOutputGone(dir.path(), {"in.hex", "out.bin", "I"}), 0);
    EXPECT_TRUE(sameBytes(readFile(dir.file("out.bin")),
                          image(65536, {{0, "\x01\x02\x03\x04"}, {0xFFFF, "\x33"}})));
}

TEST_F(Hexconv, RunningOutOfMemoryAnywhereIsReportedWithStatusOneAndLeavesNoOutput) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers' runtime cannot start under a small address space limit";
#endif
    const char* prlimit = "/usr/bin/prlimit";
    if (::access(prlimit, X_OK) != 0) GTEST_SKIP() << "no prlimit";
    // The low bank takes one block. The high-bank byte at 0080H needs two blocks starting at 128,
    // so AAH lands at 256 and the file is 384 bytes.
    writeFile(dir.file("in.hex"), ":0400000001020304F2\n:020000021000EC\n:01008000AA00\n");
    const std::string completeOut = Banner + successTail(IntelTitle);
    // From a limit the program cannot start under up to one it completes under, in small steps,
    // so that each allocation of the run is the one that fails at some limit.
    bool failureSeen = false;
    bool completed = false;
    // Limits rise from 1 MiB to 64 MiB in 8 KiB steps.
    for (long kib = 1024; kib <= 64 * 1024; kib += 8) {
        testsupport::ProgramCall call;
        call.path = prlimit;
        call.args = {"--as=" + std::to_string(kib * 1024), HEXCONV_PATH, "in.hex", "out.bin", "I"};
        call.workingDirectory = dir.path();
        testsupport::ProgramRun r = testsupport::runProgram(call);
        // The first limit that lets the run complete ends the loop.
        if (r.status == 0) {
            EXPECT_EQ(r.out, completeOut);
            EXPECT_EQ(readFile(dir.file("out.bin")),
                      image(384, {{0, "\x01\x02\x03\x04"}, {256, "\xAA"}}));
            completed = true;
            break;
        }
        // The system's program loader gave up (or crashed) before hexconv ran.
        if ((r.status == 126 || r.status == 127 || (r.status == 139 && !failureSeen)) &&
            r.out.empty())
            continue;
        failureSeen = true;
        EXPECT_EQ(r.status, 1) << kib << " KiB: " << r.err;
        EXPECT_EQ(r.err, "") << kib << " KiB";
        // What came before the message is what a complete run shows up to that point.
        std::size_t before = r.out.size() - std::min(r.out.size(), AllocationFailure.size());
        EXPECT_EQ(r.out.substr(before), AllocationFailure) << kib << " KiB";
        // Everything printed before the message must match the start of a complete run's output.
        EXPECT_EQ(completeOut.compare(0, before, r.out, 0, before), 0) << kib << " KiB: " << r.out;
        EXPECT_FALSE(exists("out.bin")) << kib << " KiB";
        // The loop stops at the first failing limit instead of repeating the same fault at every
        // step after it.
        if (HasFailure()) break;
    }
    // Both outcomes must occur. Otherwise the range of limits never reached an allocation failure
    // or a complete run.
    EXPECT_TRUE(failureSeen);
    EXPECT_TRUE(completed);
}

}  // namespace
