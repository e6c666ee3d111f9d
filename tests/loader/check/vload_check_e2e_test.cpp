// vload2 --check and --strict on files written by srec_cat and objcopy, against a simulated board
// whose memory file and port trace show that nothing reaches the board.
#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/check_report.h"
#include "tests/support/hex_tools.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::readFile;
using testsupport::writeFile;
using Lines = std::vector<std::string>;

// Runs the built program in a temporary directory with its port set to a simulated board, so a
// check can be shown to leave the board's memory file and port trace unmade.
class LoaderCheck : public ::testing::Test {
  protected:
    void SetUp() override {
        // Without srec_cat or objcopy the whole test is skipped, and the skip message names what
        // is missing.
        if (!tools.missing().empty()) GTEST_SKIP() << tools.missing();
        // Eight bytes that the tools place where a test says.
        writeFile(dir.file("rom.bin"), "\x01\x02\x03\x04\x05\x06\x07\x08");
    }
    // The working directory is the temporary one, so bare file names in the arguments resolve
    // there.
    testsupport::ProgramRun vload(std::vector<std::string> args) {
        testsupport::ProgramCall call;
        call.path = VLOAD2_PATH;
        call.args = std::move(args);
        call.workingDirectory = dir.path();
        // The sim: port keeps the board's memory in board.bin and its port writes in trace.txt;
        // neither file exists until the program opens the port.
        call.env = {{"VLOAD_PORT", "sim:" + dir.file("board.bin")},
                    {"VLOAD_TRACE", dir.file("trace.txt")}};
        return testsupport::runProgram(call);
    }
    void srecCat(const std::vector<std::string>& args) {
        auto r = tools.srecCat(args);
        ASSERT_EQ(r.status, 0) << r.err;
    }
    void objcopy(const std::vector<std::string>& args) {
        // objcopy also runs in the directory, which is why its calls below use bare names while
        // srec_cat gets full paths.
        auto r = tools.objcopy(args, dir.path());
        ASSERT_EQ(r.status, 0) << r.err;
    }
    // Neither the board's memory file nor the trace was made: no port was opened.
    bool portUntouched() {
        // access with F_OK returns nonzero when the file does not exist.
        return ::access(dir.file("board.bin").c_str(), F_OK) != 0 &&
               ::access(dir.file("trace.txt").c_str(), F_OK) != 0;
    }

    testsupport::HexTools tools;
    testsupport::TempDir dir;
};

// "0020H BYTE" from a report's total line.
std::string countOf(const std::string& report) {
    // The total line is found by its leading newline, so only a line that starts with "total  "
    // matches.
    std::size_t at = report.find("\ntotal  ");
    if (at == std::string::npos) return "";
    std::size_t end = report.find('\n', at + 1);
    // The count is the last ten characters of that line; "0020H BYTE" has exactly ten.
    return report.substr(end - 10, 10);
}

// One file checked with one set of words; findings lists the finding lines expected, and is empty
// for a clean report.
struct Fixture {
    const char* name;
    std::vector<std::string> words;  // after the file name
    Lines findings;
};

TEST_F(LoaderCheck, FilesFromRealToolsAreReportedAndTheTotalIsTheCountLine) {
    srecCat(
        {dir.file("rom.bin"), "-binary", "-offset", "0x100", "-o", dir.file("srec.hex"), "-intel"});
    srecCat({dir.file("rom.bin"), "-binary", "-offset", "0x100", "-o", dir.file("srec.s19"),
             "-motorola"});
    srecCat({dir.file("rom.bin"), "-binary", "-offset", "0x100", "-o", dir.file("clean.s19"),
             "-motorola", "-disable=header", "-disable=data-count", "-execution-start-address=0"});
    objcopy(
        {"-I", "binary", "-O", "ihex", "--change-addresses", "0x100", "rom.bin", "objcopy.hex"});
    objcopy({"-I", "binary", "-O", "ihex", "--change-addresses", "0x12340", "--set-start",
             "0x12345678", "rom.bin", "high.hex"});
    // Its S0 header is the output's name as given, "wide.s3".
    objcopy({"-I", "binary", "-O", "srec", "--srec-forceS3", "rom.bin", "wide.s3"});
    // srec_cat's file with the data record's checksum spoilt, and twice over.
    std::string srec = readFile(dir.file("srec.hex"));
    std::string spoilt = srec;
    // This is the data record of the eight bytes at 0100H. ':' plus two count digits, four address
    // digits, two type digits and sixteen data digits make 25 characters, so the checksum starts
    // at at + 25.
    std::size_t at = spoilt.find(":080100000102030405060708D3");
    ASSERT_NE(at, std::string::npos) << spoilt;
    spoilt.replace(at + 25, 2, "D0");
    writeFile(dir.file("spoilt.hex"), spoilt);
    // The file twice over: the first end record is followed by a second copy, whose records the
    // download still loads.
    writeFile(dir.file("twice.hex"), srec + srec);
    // 8192 bytes from F000H: 4096 fit below 10000H and the other 4096 wrap to 0000H-0FFFH.
    std::string image(8192, '\x55');
    writeFile(dir.file("8k.bin"), image);

    const Fixture fixtures[] = {
        {"srec.hex", {"h"}, {"line 1: type 04 record written as data: 2 bytes at 0000H-0001H"}},
        {"srec.hex",
         {"h", "0000", "o"},
         {"line 1: type 04 record written as data: 1 byte at 0000H-0000H"}},
        // srec_cat's header is its web address, 31 bytes from 0000H on.
        // Without a start address it writes no S9 record either.
        {"srec.s19",
         {"s"},
         {"line 1: S0 record read as S1: 31 bytes at 0000H-001EH",
          "file: the file ends without an S9 end record: it may be cut short"}},
        {"clean.s19", {"s", "8000"}, {}},
        {"objcopy.hex", {"h"}, {"line 2: type 03 record written as data: 4 bytes at 0000H-0003H"}},
        {"high.hex",
         {"h"},
         {"line 1: type 02 record written as data: 2 bytes at 0000H-0001H",
          "line 3: type 05 record written as data: 4 bytes at 0000H-0003H",
          "line 3: writes 2 bytes again at 0000H-0001H, first written by line 1"}},
        {"wide.s3",
         {"s"},
         {"line 1: S0 record read as S1: 7 bytes at 0000H-0006H",
          "line 2: S3 record read as S1: 10 bytes at 0000H-0009H",
          "line 2: writes 7 bytes again at 0000H-0006H, first written by line 1",
          "line 3: S7 record read as S1: 2 bytes at 0000H-0001H",
          "line 3: writes 2 bytes again at 0000H-0001H, first written by line 2",
          "file: the file ends without an S9 end record: it may be cut short"}},
        {"spoilt.hex",
         {"h"},
         {"line 1: type 04 record written as data: 2 bytes at 0000H-0001H",
          "line 2: checksum D0H does not match: the record's bytes call for D3H"}},
        {"twice.hex",
         {"h"},
         {"line 1: type 04 record written as data: 2 bytes at 0000H-0001H",
          "line 3: end record, but the download reads on: 2 records after it (lines 4-5) are "
          "loaded too",
          "line 4: type 04 record written as data: 2 bytes at 0000H-0001H",
          "line 4: writes 2 bytes again at 0000H-0001H, first written by line 1",
          "line 5: writes 8 bytes again at 0100H-0107H, first written by line 2"}},
        {"8k.bin",
         {"o", "F000"},
         {"byte 4096: the image runs past FFFFH: 4096 bytes from here on wrap to 0000H-0FFFH"}},
    };
    for (const Fixture& f : fixtures) {
        // The trace names both the file and the last word, since srec.hex appears twice.
        SCOPED_TRACE(f.name + (" " + f.words.back()));
        std::vector<std::string> args{f.name};
        args.insert(args.end(), f.words.begin(), f.words.end());
        // --check may stand after the download's words, and the same words without it run the real
        // download.
        args.push_back("--check");
        auto check = vload(args);
        EXPECT_EQ(testsupport::findingLines(check.out), f.findings) << check.out;
        EXPECT_EQ(check.status, f.findings.empty() ? 0 : 1);
        EXPECT_EQ(check.err, "");
        // A check must not open the port, so neither the memory file nor the trace may exist
        // afterwards.
        EXPECT_TRUE(portUntouched());
        // The download itself shows the check's total as its count line.
        args.pop_back();
        // The real download runs with the same words and creates the board's files, which are
        // removed afterwards so the next check starts without them.
        auto download = vload(args);
        EXPECT_EQ(download.status, 0);
        // The download's screen must end with the count from the report's total line.
        EXPECT_TRUE(download.out.ends_with(countOf(check.out) + "\n")) << download.out;
        ::unlink(dir.file("board.bin").c_str());
        ::unlink(dir.file("trace.txt").c_str());
    }
}

TEST_F(LoaderCheck, StrictWithFindingsReportsOnStandardErrorAndTouchesNoPort) {
    srecCat({dir.file("rom.bin"), "-binary", "-offset", "0x100", "-o", dir.file("rom.s19"),
             "-motorola"});
    // --strict may come first. srec_cat's default output has findings, as the srec.s19 fixture
    // above shows, so nothing is loaded.
    auto r = vload({"--strict", "rom.s19", "s"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    auto check = vload({"rom.s19", "s", "--check"});
    // Standard error carries exactly the report that --check prints, followed by one line saying
    // that nothing was written.
    EXPECT_EQ(r.err, check.out + "vload2: --strict: nothing written to the board\n");
    EXPECT_TRUE(portUntouched());
}

TEST_F(LoaderCheck, StrictLoadsACleanFileExactlyAsWithoutIt) {
    srecCat({dir.file("rom.bin"), "-binary", "-offset", "0x100", "-o", dir.file("rom.s19"),
             "-motorola", "-disable=header", "-disable=data-count", "-execution-start-address=0"});
    // This file has no findings, so --strict loads it.
    auto strict = vload({"rom.s19", "s", "0100", "--strict"});
    EXPECT_EQ(strict.status, 0);
    EXPECT_EQ(strict.err, "");
    // The board's memory file and trace are read and then removed, so the plain run creates its
    // own.
    std::string board = readFile(dir.file("board.bin"));
    std::string trace = readFile(dir.file("trace.txt"));
    ::unlink(dir.file("board.bin").c_str());
    ::unlink(dir.file("trace.txt").c_str());
    auto plain = vload({"rom.s19", "s", "0100"});
    // The screen, the board memory and the port trace must each be the same with and without
    // --strict.
    EXPECT_EQ(strict.out, plain.out);
    EXPECT_EQ(board, readFile(dir.file("board.bin")));
    EXPECT_EQ(trace, readFile(dir.file("trace.txt")));
}

TEST_F(LoaderCheck, WordsThatAskForNoDownloadAreRefused) {
    struct Refused {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"--check"}, "vload2: --check needs a download: FILE h|s|o [OFFSET] [e|o]\n"},
        {{"/", "--check"}, "vload2: --check needs a download: not the emulator editor (/)\n"},
        {{"--strict", "/P"},
         "vload2: --strict needs a download: not the printer adapter survey (/P)\n"},
        {{"rom.bin", "x", "--strict"},
         "vload2: --strict needs a download: FILE h|s|o [OFFSET] [e|o]\n"},
    };
    for (const Refused& c : cases) {
        // Every refusal exits with 2, writes only one line to standard error and opens no port.
        auto r = vload(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
        EXPECT_TRUE(portUntouched());
    }
}

// A report that does not arrive whole is no success; a file name's control characters never reach
// the terminal that shows the report.
TEST_F(LoaderCheck, AReportThatCannotBeWrittenFailsAndANamesControlBytesAreShownEscaped) {
    const std::string clean = ":0400200001020304D2\n:00000001FF\n";
    writeFile(dir.file("rom.hex"), clean);
    testsupport::ProgramCall full;
    full.path = VLOAD2_PATH;
    full.args = {"rom.hex", "h", "--check"};
    full.workingDirectory = dir.path();
    // runIntoFullDevice runs the call with standard output on a device that has no room, so the
    // report cannot be written.
    auto r = testsupport::runIntoFullDevice(full);
    // A report that fails to reach standard output gives status 1, and standard error says why.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "vload2: the report could not be written to standard output: No space left on "
              "device\n");

    // The command line splits words at C0 characters, as DOS did; DEL and C1 stay in a name.
    const std::string name = "rom\x7F\x9B.hex";
    writeFile(dir.file(name), clean);
    auto shown = vload({name, "h", "--check"});
    EXPECT_EQ(shown.status, 0);
    // The header shows each such byte as \x followed by two hex digits.
    EXPECT_TRUE(shown.out.starts_with(
        "vload2 check: rom\\x7F\\x9B.hex, Intel HEX, offset 0000H, all bytes\n"))
        << shown.out;
}

TEST_F(LoaderCheck, TargetOptionsThatCannotBeUsedAreRefusedBeforeAnythingIsOpened) {
    writeFile(dir.file("rom.hex"), ":0400200001020304D2\n:00000001FF\n");
    struct Refused {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"rom.hex", "h", "--check", "--chip", "27512"},
         "vload2: --chip takes one of 2716 2732 2764 27128 27256 6116 6264 62256, not '27512'\n"},
        {{"rom.hex", "h", "--strict", "--chip", "2764", "--board=16"},
         "vload2: --board takes 8 or 32, not '16'\n"},
        {{"rom.hex", "h", "--check", "--board", "8"}, "vload2: --board needs --chip\n"},
        {{"rom.hex", "h", "--check", "--cpu", "z81"},
         "vload2: --cpu takes one of z80 8080 8085 8051 6502 6800 6809, not 'z81'\n"},
        {{"rom.hex", "h", "--strict", "--cpu", "6800"},
         "vload2: --cpu 6800 needs --chip: its vectors sit at the top of the chip\n"},
        {{"rom.hex", "h", "--chip", "2764"},
         "vload2: --chip, --board and --cpu are for --check, --strict and --watch\n"},
    };
    for (const Refused& c : cases) {
        // The trace names each case by its expected message.
        SCOPED_TRACE(c.err);
        auto r = vload(c.args);
        // Bad target options exit with 2 before the port is opened; the last case refuses --chip
        // because no mode that uses it is given.
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
        EXPECT_TRUE(portUntouched());
    }
}

// srec_cat's file of eight bytes at 7FFCH against a 27256 for a 6502: the reset and IRQ vectors
// are there, the NMI vector not, and four bytes lie past the chip's top.
TEST_F(LoaderCheck, AFileFromSrecCatAgainstAChipAndAProcessor) {
    srecCat(
        {dir.file("rom.bin"), "-binary", "-offset", "0x7FFC", "-o", dir.file("top.hex"), "-intel"});
    auto r = vload({"top.hex", "h", "--check", "--chip", "27256", "--cpu", "6502"});
    EXPECT_EQ(r.status, 1);
    // The reset vector at 7FFCH holds 01H then 02H, read low byte first as 0201H.
    EXPECT_NE(r.out.find("\ncpu: 6502, reset vector at 7FFCH: 0201H\n"), std::string::npos)
        << r.out;
    // srec_cat's type 04 record adds a finding of its own. No finding concerns the reset or IRQ
    // vectors at 7FFCH-7FFFH, because the file fills them.
    EXPECT_EQ(testsupport::findingLines(r.out),
              (Lines{"line 1: type 04 record written as data: 2 bytes at 0000H-0001H",
                     "line 2: writes 4 bytes at 8000H-8003H, beyond the window 0000H-7FFFH",
                     "file: the 6502's NMI vector at 7FFAH-7FFBH is not written"}));
    EXPECT_TRUE(portUntouched());
}

}  // namespace
