// hexconv --check, --strict and --fill on files written by srec_cat and objcopy.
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

// Expected at the start of a plain or --strict run's standard output.
const std::string Banner =
    "HEXCONV  hex file to binary image converter\n"
    "Reads an Intel 80/86, Motorola S1 or Tektronix hex file and writes its bytes\n"
    "as a binary image (OBJ file) that begins at address 0000H.\n"
    "\n";

class HexconvCheck : public ::testing::Test {
  protected:
    void SetUp() override {
        // Skips rather than fails when srec_cat or objcopy cannot be found.
        if (!tools.missing().empty()) GTEST_SKIP() << tools.missing();
        // Eight bytes that the tools place at 0100H (or where a test says).
        writeFile(dir.file("rom.bin"), "\x01\x02\x03\x04\x05\x06\x07\x08");
    }
    // Runs the built program inside the temp directory, so bare file names in args resolve there.
    testsupport::ProgramRun hexconv(std::vector<std::string> args) {
        testsupport::ProgramCall call;
        call.path = HEXCONV_PATH;
        call.args = std::move(args);
        call.workingDirectory = dir.path();
        return testsupport::runProgram(call);
    }
    void srecCat(const std::vector<std::string>& args) {
        auto r = tools.srecCat(args);
        ASSERT_EQ(r.status, 0) << r.err;
    }
    void objcopy(const std::vector<std::string>& args) {
        auto r = tools.objcopy(args);
        ASSERT_EQ(r.status, 0) << r.err;
    }
    bool exists(const std::string& name) { return ::access(dir.file(name).c_str(), F_OK) == 0; }

    testsupport::HexTools tools;
    testsupport::TempDir dir;
};

// The number in the report's "output  N bytes" line.
std::size_t outputLength(const std::string& report) {
    // The prefix "\noutput  " is 9 characters long, so the number starts at at + 9; stoul stops at
    // the newline after it, and a report without that line gives 0.
    std::size_t at = report.find("\noutput  ");
    return at == std::string::npos ? 0 : std::stoul(report.substr(at + 9));
}

struct Fixture {
    const char* name;
    const char* format;
    Lines findings;
};

TEST_F(HexconvCheck, FilesFromRealToolsAreReportedAndTheOutputLengthIsTheConvertedOne) {
    srecCat(
        {dir.file("rom.bin"), "-binary", "-offset", "0x100", "-o", dir.file("srec.hex"), "-intel"});
    srecCat({dir.file("rom.bin"), "-binary", "-offset", "0x100", "-o", dir.file("srec.s19"),
             "-motorola"});
    srecCat({dir.file("rom.bin"), "-binary", "-offset", "0x100", "-o", dir.file("srec.tek"),
             "-tektronix"});
    // Placing the bytes at 0x12340 makes objcopy emit a type 02 record with segment 1000, and the
    // start address gives a type 05 record.
    objcopy({"-I", "binary", "-O", "ihex", "--change-addresses", "0x12340", "--set-start",
             "0x12345678", dir.file("rom.bin"), dir.file("high.hex")});
    objcopy(
        {"-I", "binary", "-O", "srec", "--srec-forceS3", dir.file("rom.bin"), dir.file("wide.s3")});
    // srec_cat's file with the data record's checksum spoilt.
    std::string spoilt = readFile(dir.file("srec.hex"));
    std::size_t at = spoilt.find(":080100000102030405060708D3");
    ASSERT_NE(at, std::string::npos) << spoilt;
    // The record is ':' plus 8 header digits plus 16 data digits, so at + 25 is its two checksum
    // digits; D3 becomes D0.
    spoilt.replace(at + 25, 2, "D0");
    writeFile(dir.file("spoilt.hex"), spoilt);

    const Fixture fixtures[] = {
        {"srec.hex",
         "I",
         {"line 1: type 04 record stored as data: 2 bytes at 0000H-0001H of the low bank"}},
        // The S0 header and the S5 count carry no data here; without a start address srec_cat
        // writes no S9 record.
        {"srec.s19", "M", {"file: the file ends without an S9 end record: it may be cut short"}},
        {"srec.tek", "T", {}},
        {"high.hex",
         "I",
         {"line 1: type 02, segment 1000: the records after it go to the high bank, which "
          "follows the low bank in the output",
          "line 3: type 05 record stored as data: 4 bytes at 0000H-0003H of the high bank"}},
        {"wide.s3",
         "M",
         {"line 2: S3 record passed over: its 8 bytes of data are not converted",
          "file: the file ends without an S9 end record: it may be cut short",
          "file: no record stores anything: the output holds fill bytes only"}},
        {"spoilt.hex",
         "I",
         {"line 1: type 04 record stored as data: 2 bytes at 0000H-0001H of the low bank",
          "line 2: checksum D0H does not match: the record's bytes call for D3H"}},
    };
    // For each file, --check must report exactly the expected findings, exit 1 only when there are
    // any, and create no output; a plain conversion's file length must then equal the check's
    // "output" figure.
    for (const Fixture& f : fixtures) {
        SCOPED_TRACE(f.name);
        auto check = hexconv({"--check", f.name, "out.bin", f.format});
        EXPECT_EQ(testsupport::findingLines(check.out), f.findings) << check.out;
        EXPECT_EQ(check.status, f.findings.empty() ? 0 : 1);
        EXPECT_NE(check.out.find("\nfindings: " + std::to_string(f.findings.size()) + "\n"),
                  std::string::npos);
        EXPECT_EQ(check.err, "");
        EXPECT_FALSE(exists("out.bin"));
        auto convert = hexconv({f.name, "out.bin", f.format});
        EXPECT_EQ(convert.status, 0);
        EXPECT_EQ(readFile(dir.file("out.bin")).size(), outputLength(check.out));
        ::unlink(dir.file("out.bin").c_str());
    }
}

TEST_F(HexconvCheck, TheReportOfACleanFileIsTheMapAlone) {
    srecCat({dir.file("rom.bin"), "-binary", "-offset", "0x100", "-o", dir.file("rom.s19"),
             "-motorola", "-execution-start-address=0"});
    // Only a start address of 0 gives srec_cat's file an S9 record, so no "ends without an S9"
    // finding appears.
    auto r = hexconv({"rom.s19", "out.bin", "M", "--check", "--fill", "ff"});
    EXPECT_EQ(r.status, 0);
    // Bytes 0100H..0107H are stored, but the output runs to 384 = 0180H bytes, past the last
    // stored byte.
    EXPECT_EQ(r.out,
              "hexconv check: rom.s19, Motorola S1, fill FFH\n"
              "map:\n"
              "low bank:\n"
              "0100-0107  8 bytes\n"
              "total  8 bytes\n"
              "output  384 bytes\n"
              "findings: 0\n");
}

TEST_F(HexconvCheck, StrictWritesNothingWhenTheCheckFindsSomething) {
    // srec_cat's type 04 record is a finding, so --strict refuses this file.
    srecCat(
        {dir.file("rom.bin"), "-binary", "-offset", "0x100", "-o", dir.file("rom.hex"), "-intel"});
    writeFile(dir.file("out.bin"), "an earlier image");
    auto r = hexconv({"--strict", "rom.hex", "out.bin", "I"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, Banner + "\nWait...\nINTEL 80/86 Hex to Binary converter\n");
    auto check = hexconv({"--check", "rom.hex", "out.bin", "I"});
    // Under --strict the check report goes to standard error, followed by the refusal line, while
    // standard output shows only the banner and the converter line.
    EXPECT_EQ(r.err, check.out + "hexconv: --strict: nothing written\n");
    // A refused --strict run leaves an existing output file untouched.
    EXPECT_EQ(readFile(dir.file("out.bin")), "an earlier image");
}

TEST_F(HexconvCheck, StrictConvertsACleanFileAsUsual) {
    srecCat({dir.file("rom.bin"), "-binary", "-offset", "0x100", "-o", dir.file("rom.s19"),
             "-motorola", "-execution-start-address=0"});
    auto strict = hexconv({"rom.s19", "strict.bin", "M", "--strict"});
    EXPECT_EQ(strict.status, 0);
    EXPECT_EQ(strict.err, "");
    auto plain = hexconv({"rom.s19", "plain.bin", "M"});
    EXPECT_EQ(strict.out, plain.out);
    EXPECT_EQ(readFile(dir.file("strict.bin")), readFile(dir.file("plain.bin")));
}

TEST_F(HexconvCheck, FillSetsTheBytesThatNoRecordSets) {
    srecCat({dir.file("rom.bin"), "-binary", "-offset", "0x100", "-o", dir.file("rom.s19"),
             "-motorola"});
    // srec_cat fills 0000H..0180H with FF, the same span hexconv writes, giving a byte-for-byte
    // reference.
    srecCat({dir.file("rom.s19"), "-motorola", "-fill", "0xFF", "0x0000", "0x0180", "-o",
             dir.file("reference.bin"), "-binary"});
    auto r = hexconv({"rom.s19", "out.bin", "M", "--fill=FF"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(readFile(dir.file("out.bin")), readFile(dir.file("reference.bin")));
    // Without the option the holes stay 00H.
    auto plain = hexconv({"rom.s19", "plain.bin", "M"});
    EXPECT_EQ(readFile(dir.file("plain.bin")).substr(0, 0x100), std::string(0x100, '\0'));
}

TEST_F(HexconvCheck, UnusableOptionsAndTheConversionsOwnFailures) {
    writeFile(dir.file("rom.hex"), ":00000001FF\n");
    struct Refused {
        std::vector<std::string> args;
        int status;
        std::string out;
        std::string err;
    };
    // Bad option values and missing arguments exit 2 with a message on standard error; failures of
    // the conversion itself under --check exit 1 and appear in the report on standard output.
    const Refused cases[] = {
        {{"--fill", "F", "rom.hex", "out.bin", "I"},
         2,
         "",
         "hexconv: --fill takes two hex digits (00 to FF), not 'F'; try 'hexconv --help'\n"},
        {{"--fill=1FF", "rom.hex", "out.bin", "I"},
         2,
         "",
         "hexconv: --fill takes two hex digits (00 to FF), not '1FF'; try 'hexconv --help'\n"},
        {{"--check", "rom.hex", "out.bin"},
         2,
         "",
         "hexconv: --check takes SOURCE, OUTPUT and FORMAT from the command line; try "
         "'hexconv --help'\n"},
        {{"--check", "none.hex", "out.bin", "I"},
         1,
         "hexconv check: none.hex\nerror: Source file not found!\n",
         ""},
        {{"--check", "rom.hex", "out.bin", "S"},
         1,
         "hexconv check: rom.hex\nerror: Hex format type error!\n",
         ""},
        {{"--check", "rom.hex", "rom.hex", "I"},
         1,
         "hexconv check: rom.hex\nerror: the output file is the source file; nothing would be "
         "written\n",
         ""},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        auto r = hexconv(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
        EXPECT_FALSE(exists("out.bin"));
    }
}

// A report that does not arrive whole is no success; a file name's control characters never reach
// the terminal that shows the report.
TEST_F(HexconvCheck, AReportThatCannotBeWrittenFailsAndANamesControlBytesAreShownEscaped) {
    const std::string clean = ":0400200001020304D2\n:00000001FF\n";
    writeFile(dir.file("rom.hex"), clean);
    testsupport::ProgramCall full;
    full.path = HEXCONV_PATH;
    full.args = {"--check", "rom.hex", "out.bin", "I"};
    full.workingDirectory = dir.path();
    // Standard output goes to a device that reports no space left, so the report cannot be written
    // and the run must fail with status 1.
    auto r = testsupport::runIntoFullDevice(full);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "hexconv: the report could not be written to standard output: No space left on "
              "device\n");

    // DEL, ESC and the byte 9B are shown as \x escapes, while the printable "[2J" between them is
    // kept as is.
    const std::string name = "rom\x7F\x1B[2J\x9B.hex";
    writeFile(dir.file(name), clean);
    auto shown = hexconv({"--check", name, "out.bin", "I"});
    EXPECT_EQ(shown.status, 0);
    EXPECT_TRUE(
        shown.out.starts_with("hexconv check: rom\\x7F\\x1B[2J\\x9B.hex, Intel 80/86, fill 00H\n"))
        << shown.out;
    // Escaping also applies when the file is missing and only the error line follows the name.
    auto missing = hexconv({"--check", "gone\x07.hex", "out.bin", "I"});
    EXPECT_EQ(missing.out, "hexconv check: gone\\x07.hex\nerror: Source file not found!\n");
}

// --chip: the output is exactly the chip's size, ready for a programmer, the holes as --fill.
TEST_F(HexconvCheck, AChipsImageIsExactlyItsSize) {
    // Offset 0x7F8 puts the eight bytes at 07F8H..07FFH, the last bytes of the smallest chip,
    // 0800H bytes.
    srecCat(
        {dir.file("rom.bin"), "-binary", "-offset", "0x7F8", "-o", dir.file("rom.hex"), "-intel"});
    struct Case {
        const char* chip;
        const char* fill;
        std::size_t size;
    } cases[] = {{"2716", "00", 0x800},
                 {"6116", "FF", 0x800},
                 {"2764", "FF", 0x2000},
                 {"27128", "ea", 0x4000},
                 {"62256", "00", 0x8000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chip);
        auto r = hexconv({"rom.hex", "out.bin", "I", "--chip", c.chip, "--fill", c.fill});
        EXPECT_EQ(r.status, 0) << r.err;
        // The fill byte is parsed as hex, so the lowercase "ea" must be accepted too.
        std::string expected(c.size, static_cast<char>(std::stoi(c.fill, nullptr, 16)));
        expected.replace(0x7F8, 8, "\x01\x02\x03\x04\x05\x06\x07\x08");
        // srec_cat's type 04 record is data to the conversion: two zero bytes at 0000H.
        expected.replace(0, 2, std::string(2, '\0'));
        EXPECT_TRUE(readFile(dir.file("out.bin")) == expected);
        ::unlink(dir.file("out.bin").c_str());
    }
}

// A byte past the chip's end: one line naming the first, no output; --check lists them all.
TEST_F(HexconvCheck, BytesPastTheChipAreRefusedAndListedByTheCheck) {
    // a.s19's bytes run 07FCH..0803H, crossing the 2716's end at 0800H.
    srecCat({dir.file("rom.bin"), "-binary", "-offset", "0x7FC", "-o", dir.file("a.s19"),
             "-motorola", "-execution-start-address=0"});
    srecCat({dir.file("rom.bin"), "-binary", "-offset", "0x1000", "-o", dir.file("b.s19"),
             "-motorola", "-disable=header", "-disable=data-count"});
    writeFile(dir.file("both.s19"), readFile(dir.file("b.s19")) + readFile(dir.file("a.s19")));
    writeFile(dir.file("out.bin"), "an earlier image");
    auto r = hexconv({"both.s19", "out.bin", "M", "--chip", "2716"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "hexconv: line 3 stores a byte at 0800H, past the end of the 2716 (0800H bytes); "
              "nothing written\n");
    EXPECT_EQ(readFile(dir.file("out.bin")), "an earlier image");

    auto check = hexconv({"--check", "both.s19", "out.bin", "M", "--chip", "2716"});
    EXPECT_EQ(check.status, 1);
    EXPECT_EQ(testsupport::findingLines(check.out),
              (Lines{"line 1: stores 8 bytes at 1000H-1007H, beyond the window 0000H-07FFH",
                     "line 3: stores 4 bytes at 0800H-0803H, beyond the window 0000H-07FFH"}))
        << check.out;
    // The window is the 2716's 2048 bytes, whatever lies beyond it.
    EXPECT_NE(check.out.find("\noutput  2048 bytes\n"), std::string::npos);
}

TEST_F(HexconvCheck, TargetOptionsThatCannotBeUsedAreRefused) {
    writeFile(dir.file("rom.hex"), ":00000001FF\n");
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--chip", "2516"},
         "hexconv: --chip takes one of 2716 2732 2764 27128 27256 6116 6264 62256, not '2516'; "
         "try 'hexconv --help'\n"},
        {{"--chip", "2716", "--board", "4"},
         "hexconv: --board takes 8 or 32, not '4'; try 'hexconv --help'\n"},
        {{"--cpu", "6502"},
         "hexconv: --cpu 6502 needs --chip: its vectors sit at the top of the chip; try "
         "'hexconv --help'\n"},
    };
    for (const auto& [options, err] : cases) {
        // Each refused option set is tried both as a plain conversion and with --check; both must
        // exit 2, print nothing on standard output, and create no out.bin.
        for (bool checked : {false, true}) {
            std::vector<std::string> args{"rom.hex", "out.bin", "I"};
            if (checked) args.push_back("--check");
            args.insert(args.end(), options.begin(), options.end());
            auto r = hexconv(args);
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(r.err, err);
            EXPECT_FALSE(exists("out.bin"));
        }
    }
}

}  // namespace
