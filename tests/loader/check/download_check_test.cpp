// The dry run of --check and --strict: its findings, and a map that is the download's own.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "image/target.h"
#include "loader/check/check_option.h"
#include "loader/dispatch.h"
#include "loader/hex_text.h"
#include "pc/program_exit.h"
#include "tests/loader/link/recording_board.h"
#include "tests/support/check_report.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

using Lines = std::vector<std::string>;

// Every call of runCheckOption in this file gets the same build constants, so reports differ only
// by file, words, mode and target.
const loader::BuildConstants Build{0x378, 2};

// Outcome of one dry run: the exit status that runCheckOption returned, and what it wrote to
// standard output and standard error.
struct Checked {
    int status = -1;  // -1: --strict let the download run
    std::string out;
    std::string err;
};

// Checks `contents` as the file of the DOS words `file` + `words`.
Checked check(const std::string& contents, std::vector<std::string> words,
              loader::CheckMode mode = loader::CheckMode::Check, const image::Target& target = {}) {
    // Each call gets a fresh directory and writes the contents to a file named f in it, so no run
    // sees another run's file.
    testsupport::TempDir dir;
    std::string path = dir.file("f");
    testsupport::writeFile(path, contents);
    // The path goes before the words, as a file name precedes them on the command line: {"h",
    // "0100", "e"} becomes {path, "h", "0100", "e"}.
    words.insert(words.begin(), path);
    pc::StringSink out, err;
    Checked result;
    // An empty optional means --strict found nothing and leaves the download to the caller, so
    // status keeps -1; any returned value is the exit status that the report ends with.
    if (auto status = loader::runCheckOption(words, mode, Build, out, err, target))
        result.status = *status;
    result.out = out.text;
    result.err = err.text;
    return result;
}

// The map of a report: from "map:" to the total.
std::string mapOf(const std::string& report) {
    // The map runs from its "map:" line up to, but not including, the "findings: " total; if
    // either mark is missing the result is empty, which no expected map equals.
    std::size_t from = report.find("map:\n");
    std::size_t to = report.find("findings: ");
    return from == std::string::npos || to == std::string::npos ? ""
                                                                : report.substr(from, to - from);
}

// One row of the findings table: name labels the instance, words are what follows the file name,
// and expected lists the finding lines in report order; an empty list means a clean file.
struct Case {
    const char* name;
    std::string file;
    std::vector<std::string> words;
    Lines expected;
};

// gtest calls this overload when it prints a failing parameter, so a failure shows the case's name
// rather than the struct's bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// Exists only to carry Case as the parameter of the table below.
class Findings : public ::testing::TestWithParam<Case> {};

TEST_P(Findings, AreReportedWithTheirLines) {
    // Runs in the default Check mode with no target, on the case's file and words only.
    Checked r = check(GetParam().file, GetParam().words);
    EXPECT_EQ(testsupport::findingLines(r.out), GetParam().expected) << r.out;
    // The exit status is 0 for a clean file and 1 as soon as there is one finding, whatever its
    // kind.
    EXPECT_EQ(r.status, GetParam().expected.empty() ? 0 : 1);
    // In Check mode the whole report goes to standard output, so standard error stays empty even
    // when there are findings.
    EXPECT_EQ(r.err, "");
}

// The lambda at the end names each instance after Case::name, so the names must be unique
// identifiers. Two rows, worked: FFFEH + 8000H is 17FFEH, kept to sixteen bits 7FFEH, so four
// bytes land at 7FFEH-8001H. A record of 7AH = 122 bytes is ':' plus 8 header digits, 244 data
// digits and 2 checksum digits, exactly 255 characters. 7BH needs 246 data digits and 257
// characters, so it loses its two checksum digits.
INSTANTIATE_TEST_SUITE_P(
    DownloadCheck, Findings,
    ::testing::Values(
        Case{"CleanIntel", ":0400200001020304D2\r\n:00000001FF\r\n", {"h"}, {}},
        Case{"IntelChecksumAndDigits",
             ":0400200001020304D3\n:04002000010G0304D2\n:04002000010203\n:00000001FF\n",
             {"h"},
             {"line 1: checksum D3H does not match: the record's bytes call for D2H",
              "line 2: column 13 holds 'G', which is no hex digit; it is read as 0",
              "line 2: writes 4 bytes again at 0020H-0023H, first written by line 1",
              "line 3: the record ends at column 15, before the fields that its count calls for; "
              "the missing digits are read as 0",
              "line 3: writes 4 bytes again at 0020H-0023H, first written by line 2"}},
        // srec_cat's type 04 and objcopy's 02 and 05: their data go to 0000H + offset.
        Case{"IntelTypesWrittenAsData",
             ":020000040000FA\n:020000021000EC\n:0400000512345678E3\n:00000001FF\n",
             {"h", "0100", "e"},
             {"line 1: type 04 record written as data: 1 byte at 0100H-0100H",
              "line 2: type 02 record written as data: 1 byte at 0100H-0100H",
              "line 2: writes 1 byte again at 0100H-0100H, first written by line 1",
              "line 3: type 05 record written as data: 2 bytes at 0100H-0101H",
              "line 3: writes 1 byte again at 0100H-0100H, first written by line 2"}},
        Case{"MotorolaRecordsReadAsS1",
             "S00600004844521B\nS1070100AABBCCDDE9\nS5030003F9\nS70512345678E6\nS8041234565F\n"
             "S9030000FC\n",
             {"s"},
             {"line 1: S0 record read as S1: 3 bytes at 0000H-0002H",
              "line 4: S7 record read as S1: 2 bytes at 1234H-1235H",
              "line 5: S8 record read as S1: 1 byte at 1234H-1234H",
              "line 5: writes 1 byte again at 1234H-1234H, first written by line 4"}},
        // Records of one such type in a row are one finding; they overwrite each other at 0101H.
        Case{"RecordsOfOneTypeInARowAreOneFinding",
             "S2060101000102F4\nS2060101020304EE\nS9030000FC\n",
             {"s"},
             {"line 1: lines 1-2 are S2 records, read as S1: 6 bytes written",
              "line 2: writes 3 bytes again at 0101H-0103H, first written by line 1"}},
        Case{"RecordsPastFFFFH",
             ":04FFFE001122334455\n:01900000ABC4\n:00000001FF\n",
             {"h", "8000"},
             {"line 1: record address + offset lies past FFFFH (FFFEH + 8000H): written at "
              "7FFEH-8001H",
              "line 2: record address + offset lies past FFFFH (9000H + 8000H): written at "
              "1000H-1000H"}},
        Case{"ARecordRunningPastFFFFH",
             ":04FFFE001122334455\n:00000001FF\n",
             {"h"},
             {"line 1: runs past FFFFH: 2 bytes wrap to 0000H-0001H"}},
        // Records written again in a row are one finding for the block.
        Case{"OverwritesMergeIntoRuns",
             ":1001000011111111111111111111111111111111DF\n"
             ":1001100022222222222222222222222222222222BF\n"
             ":1001000033333333333333333333333333333333BF\n"
             ":10011000444444444444444444444444444444449F\n"
             ":00000001FF\n",
             {"h"},
             {"line 3: lines 3-4 write 32 bytes again at 0100H-011FH, first written by lines "
              "1-2"}},
        Case{"StrayLinesPassedOverAndTheTwoThatEndTheRun",
             "; note\n:0400200001020304D2\n\n:00000001FF\nx\ny\n:0400200001020304D2\n",
             {"h"},
             {"line 1: not a record, passed over", "line 3: not a record, passed over",
              "line 5: lines 5 and 6 are not records: the download stops here with NO INTEL HEX "
              "FORMAT; nothing after them is written, and no count line is shown"}},
        Case{"AStrayLastLineIsPassedOver",
             "S1070100AABBCCDDE9\nS9030000FC\n; end\n",
             {"s"},
             {"line 3: not a record, passed over"}},
        Case{"RecordsAfterTheEndRecordAreLoaded",
             "S1070100AABBCCDDE9\nS9030000FC\nS1070100AABBCCDDE9\nS1070100AABBCCDDE9\n",
             {"s"},
             {"line 2: end record, but the download reads on: 2 records after it (lines 3-4) are "
              "loaded too",
              "line 3: writes 4 bytes again at 0100H-0103H, first written by line 1",
              "line 4: writes 4 bytes again at 0100H-0103H, first written by line 3"}},
        Case{"ABadAddressDigitStopsTheDownload",
             ":0400200001020304D2\n:0400G00001020304D2\n:0400200001020304D2\n",
             {"h"},
             {"line 2: column 6 holds 'G', which is no hex digit",
              "line 2: the download stops at this line with OFFSET ADDRESS ERROR; nothing from "
              "here on is written, and no count line is shown"}},
        Case{"NothingWritten",
             "",
             {"h"},
             {"file: the file ends without an end record (a record of count 00): it may be cut "
              "short",
              "file: nothing is written to the board"}},
        // A copy cut short, or a file still being written, loads without a word.
        Case{"AnIntelFileCutShort",
             ":0400200001020304D2\n:0400240005060708BE\n",
             {"h"},
             {"file: the file ends without an end record (a record of count 00): it may be cut "
              "short"}},
        Case{"AMotorolaFileCutShort",
             "S1070100AABBCCDDE9\nS1070104AABB",
             {"s"},
             {"line 2: the record ends at column 12, before the fields that its count calls for; "
              "the missing digits are read as 0",
              "file: the file ends without an S9 end record: it may be cut short"}},
        // The line intake keeps 255 characters of a line: a record longer than that loses its
        // tail, and the finding says why. 255 characters are a whole record.
        Case{"ARecordOfExactly255CharactersIsWhole",
             ":7A000000" + std::string(244, '0') + "86\n:00000001FF\n",
             {"h"},
             {}},
        Case{"ARecordLongerThan255CharactersIsCut",
             ":7B000000" + std::string(246, '0') + "85\n:00000001FF\n",
             {"h"},
             {"line 1: the line is longer than 255 characters and the download keeps only the "
              "first 255: the record ends at column 255, before the fields that its count calls "
              "for; the missing digits are read as 0"}},
        Case{"AnImageWrapsPastFFFFH",
             std::string(8192, 'x'),
             {"o", "F000"},
             {"byte 4096: the image runs past FFFFH: 4096 bytes from here on wrap to "
              "0000H-0FFFH"}},
        Case{"AnImageWrittenOverItself",
             std::string(65536 + 4, 'x'),
             {"o"},
             {"byte 65536: the image runs past FFFFH: 4 bytes from here on wrap to 0000H-0003H",
              "byte 65536: bytes 65536-65539 write 4 bytes again at 0000H-0003H, first written "
              "by bytes 0-3"}},
        // With an odd offset the even member takes the file's odd bytes, from 0001H on.
        Case{"TheEvenBytesOfAnImageWrittenOverThemselves",
             std::string(2 * 65536 + 8, 'x'),
             {"o", "0001", "e"},
             {"byte 131071: the image runs past FFFFH: 5 bytes from here on wrap to "
              "0000H-0004H",
              "byte 131073: bytes 131073-131079 write 4 bytes again at 0001H-0004H, first "
              "written by bytes 1-7"}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The map is made from the download's own writes: it must be what a board gets, and the total
// the count line, whatever the file.
TEST(DownloadCheck, TheMapIsWhatTheDownloadWritesAndTheTotalItsCount) {
    // Each run is downloaded to a recording board and checked with the same words. Together the
    // runs mix a record past FFFFH with a type 04, CR LF and bare CR line ends, lower-case digits,
    // a Ctrl-Z byte, a 300-character line with no record mark, and a 70000-byte image from 8000H.
    struct Run {
        std::string file;
        std::vector<std::string> words;
    } runs[] = {
        {":04FFFE001122334455\n:020000040000FA\n; x\n:1001000011111111111111111111111111111111DF\n",
         {"h", "0100", "o"}},
        {"S00600004844521B\r\nS1070100AABBCCDDE9\r\nS9030000FC\r\nS8041234565F\r\n", {"s", "ff01"}},
        {"S1070100AABBCCDDE9\rS1070200aabbccdde9\r\x1aS1070300AABBCCDDE9\r", {"s", "0000", "e"}},
        {":0400200001020304D2\n" + std::string(300, 'F') + "\n:00000001FF\n", {"h"}},
        {std::string(70000, '\x5A'), {"obj", "8000", "o"}},
    };
    // One directory serves all runs, and every run writes its file to the same path f.
    testsupport::TempDir dir;
    for (const Run& run : runs) {
        // A failure names its run by the first 20 characters of the file.
        SCOPED_TRACE(run.file.substr(0, 20));
        std::string path = dir.file("f");
        testsupport::writeFile(path, run.file);
        std::vector<std::string> words = run.words;
        words.insert(words.begin(), path);

        // Each run gets a fresh board link, so the memory and the store count hold only this run's
        // writes.
        loadertest::BoardLink l;
        // downloadAskedFor parses the words into a request; its offset is dereferenced because
        // every run's words name a download.
        loader::DownloadRequest request = loader::downloadAskedFor(words, l.state);
        loader::DownloadContext context{l.console, l.link, path, l.diagnostics};
        // The map is compared only for downloads that run to their end.
        EXPECT_TRUE(request.download(context, *request.offset).completed());
        // The console is flushed so that the screen text holds the count line before it is checked
        // below.
        l.console.flush();
        std::string expected = "map:\n";
        for (std::size_t at = 0; at < 65536;) {
            // In the recording board's memory an address that was never written holds a negative
            // value, and written bytes are 0-255.
            if (l.board.memory[at] < 0) {
                ++at;
                continue;
            }
            // Each stretch of written addresses becomes one map line: writes at 0100H through
            // 010FH give "0100-010F  16 bytes".
            std::size_t first = at;
            while (at < 65536 && l.board.memory[at] >= 0) ++at;
            // Forty characters hold the longest line: two four-digit addresses and a five-digit
            // count.
            char line[40];
            std::snprintf(line, sizeof line, "%04zX-%04zX  %zu bytes\n", first, at - 1, at - first);
            expected += line;
        }
        // The count line shows the store count kept to sixteen bits, while the total gives it in
        // full, so 70000 stores would read 70000 bytes and 1170H. Rewrites are counted as stores
        // too, so the total can exceed the sum of the map's lines.
        std::string count = loader::FormatHexWord(static_cast<std::uint16_t>(l.board.stores));
        expected += "total  " + std::to_string(l.board.stores) + " bytes  " + count + "H BYTE\n";
        // The real download's screen ends with the same count that the report's total carries.
        EXPECT_TRUE(l.out.text.ends_with(count + "H BYTE\n"));
        // The check reads the same file with the same words, and its map and total must match what
        // the board received.
        EXPECT_EQ(mapOf(check(run.file, run.words).out), expected);
    }
}

TEST(DownloadCheck, FailuresOfTheDownloadAreErrorsOfTheReport) {
    // Three hex digits make no offset: the download's own OFFSET ADDRESS ERROR becomes an error
    // line of the report, with status 1.
    Checked offset = check(":00000001FF\n", {"h", "100"});
    EXPECT_EQ(offset.status, 1);
    EXPECT_EQ(testsupport::findingLines(offset.out),
              Lines{"error: OFFSET ADDRESS ERROR (the offset is not four hex digits)"});
    // The header quotes the offset as given, 100H, and the error is the report's last line, with
    // no map or total after it.
    EXPECT_TRUE(offset.out.ends_with(", Intel HEX, offset 100H, all bytes\n" +
                                     testsupport::findingLines(offset.out)[0] + "\n"));

    pc::StringSink out, err;
    // A missing file is likewise an error with status 1, not a refusal. With letter s the header
    // names Motorola S-records, and the defaults offset 0000H and all bytes.
    EXPECT_EQ(loader::runCheckOption({"/nonexistent/rom.hex", "s"}, loader::CheckMode::Check, Build,
                                     out, err),
              1);
    EXPECT_EQ(out.text,
              "vload2 check: /nonexistent/rom.hex, Motorola S-records, offset 0000H, all bytes\n"
              "error: Cannot find file /nonexistent/rom.hex\n");
}

TEST(DownloadCheck, OnlyADownloadCanBeChecked) {
    // Each row holds one command line that asks for no download, the mode it came with, and the
    // single line expected on standard error. Lower-case /p is read as /P, and /dev/null is
    // refused with the reason that --strict reads the file twice.
    struct Refused {
        std::vector<std::string> words;
        loader::CheckMode mode;
        std::string line;
    } cases[] = {
        {{},
         loader::CheckMode::Check,
         "vload2: --check needs a download: FILE h|s|o [OFFSET] [e|o]\n"},
        {{"rom.hex"},
         loader::CheckMode::Strict,
         "vload2: --strict needs a download: FILE h|s|o [OFFSET] [e|o]\n"},
        {{"rom.hex", "x"},
         loader::CheckMode::Check,
         "vload2: --check needs a download: FILE h|s|o [OFFSET] [e|o]\n"},
        {{"/", "-02"},
         loader::CheckMode::Check,
         "vload2: --check needs a download: not the emulator editor (/)\n"},
        {{"/p"},
         loader::CheckMode::Strict,
         "vload2: --strict needs a download: not the printer adapter survey (/P)\n"},
        {{"/dev/null", "h"},
         loader::CheckMode::Strict,
         "vload2: --strict reads the file twice, for the check and for the download; /dev/null "
         "is not a regular file\n"},
    };
    for (const Refused& c : cases) {
        pc::StringSink out, err;
        // A refusal returns 2, writes one line to standard error and writes nothing to standard
        // output.
        EXPECT_EQ(loader::runCheckOption(c.words, c.mode, Build, out, err), 2);
        EXPECT_EQ(out.text, "");
        EXPECT_EQ(err.text, c.line);
    }
}

TEST(DownloadCheck, StrictLetsACleanDownloadRunAndReportsOtherwise) {
    Checked clean = check(":0400200001020304D2\n:00000001FF\n", {"h"}, loader::CheckMode::Strict);
    // A clean file under --strict gives no status and no text, and the caller goes on to the
    // download.
    EXPECT_EQ(clean.status, -1);
    EXPECT_EQ(clean.out + clean.err, "");
    Checked found = check(":0400200001020304D3\n:00000001FF\n", {"h"}, loader::CheckMode::Strict);
    // With a finding, --strict gives status 1 and sends the report to standard error, ending with
    // the total and a note that the board was left untouched.
    EXPECT_EQ(found.status, 1);
    EXPECT_EQ(found.out, "");
    EXPECT_TRUE(
        found.err.ends_with("findings: 1\nvload2: --strict: nothing written to the board\n"))
        << found.err;
}

// The lines of a report before its findings that the target adds, and its findings.
Lines targetAndFindings(const std::string& report) {
    // The first line is the report's header and is skipped; lines are then gathered until the
    // "map:" line, or to the end if there is none.
    Lines lines;
    std::istringstream in(report);
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line) && line != "map:") lines.push_back(line);
    return lines;
}

// With a chip the window judges the board addresses that the download writes: after the offset,
// the wrap past FFFFH and the even or odd packing.
TEST(DownloadCheck, TheTargetHoldsTheBoardAddressesAgainstTheWindow) {
    // Each target points into the chip and cpu tables and names a board; the 2716 target has a
    // null cpu, which is why its case expects no cpu line.
    const image::Target chip27256{&image::MemoryChips[4], image::Board::Plus32, &image::Cpus[4]};
    const image::Target chip2716{&image::MemoryChips[0], image::Board::Plus32, nullptr};
    const image::Target chip2764{&image::MemoryChips[2], image::Board::Plus8, &image::Cpus[0]};
    // A 6502 program at F000H with its vectors: the offset 8000 takes it into a 27256.
    const std::string program6502 = "S107F000A2FF9AEAE3\nS109FFFA00F000F000F02D\nS9030000FC\n";
    // One row: the file and words, the target they are checked against, and the report lines
    // between the header and the map.
    struct Case {
        const char* name;
        std::string file;
        std::vector<std::string> words;
        image::Target target;
        Lines expected;
    } cases[] = {
        {"OffsetIntoTheWindow",
         program6502,
         {"s", "8000"},
         chip27256,
         {"chip: 27256 (32K) on VELMIR Plus 32, window 0000H-7FFFH",
          "DIP SW 1: ON ON OFF OFF ON OFF OFF ON", "DIP SW 2: ON OFF ON OFF OFF OFF OFF OFF",
          "cpu: 6502, reset vector at 7FFCH: F000H"}},
        {"NoOffset",
         program6502,
         {"s"},
         chip27256,
         {"chip: 27256 (32K) on VELMIR Plus 32, window 0000H-7FFFH",
          "DIP SW 1: ON ON OFF OFF ON OFF OFF ON", "DIP SW 2: ON OFF ON OFF OFF OFF OFF OFF",
          "cpu: 6502, reset vector at 7FFCH: not written",
          "line 1: writes 4 bytes at F000H-F003H, beyond the window 0000H-7FFFH",
          "line 2: writes 6 bytes at FFFAH-FFFFH, beyond the window 0000H-7FFFH",
          "file: nothing is written inside the window 0000H-7FFFH",
          "file: the 6502's NMI vector at 7FFAH-7FFBH is not written",
          "file: the 6502's reset vector at 7FFCH-7FFDH is not written",
          "file: the 6502's IRQ vector at 7FFEH-7FFFH is not written"}},
        // The even bytes of 16K pack into 0000H-1FFFH: a 2764's window, not a 2716's.
        {"EvenBytesPackedIntoTheWindow",
         std::string(0x4000, '\x31'),
         {"o", "0000", "e"},
         chip2764,
         {"chip: 2764 (8K) on VELMIR Plus 8, window 0000H-1FFFH",
          "DIP SW 1: OFF OFF OFF OFF OFF ON OFF ON", "DIP SW 2: ON OFF ON OFF OFF ON OFF ON",
          "cpu: z80, starts at 0000H: 31H 31H 31H"}},
        {"EvenBytesPastTheWindow",
         std::string(0x4000, '\x31'),
         {"o", "0000", "e"},
         chip2716,
         {"chip: 2716 (2K) on VELMIR Plus 32, window 0000H-07FFH",
          "DIP SW 1: OFF OFF OFF ON ON OFF OFF ON", "DIP SW 2: OFF ON OFF ON OFF ON ON ON",
          "byte 4096: bytes 4096-16382 write 6144 bytes at 0800H-1FFFH, beyond the window "
          "0000H-07FFH"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Worked: with offset 8000H the program's F000H becomes 7000H and its vectors at
        // FFFAH-FFFFH become 7FFAH-7FFFH, inside 0000H-7FFFH; with no offset all of it lies above
        // 7FFFH. For the 2716, the even half of 16384 bytes is 8192 bytes at 0000H-1FFFH: the
        // first 2048 fit, and file byte 4096 starts the 6144 beyond the window.
        Checked r = check(c.file, c.words, loader::CheckMode::Check, c.target);
        EXPECT_EQ(targetAndFindings(r.out), c.expected) << r.out;
        // Status is 1 exactly when the report has finding lines.
        EXPECT_EQ(r.status, testsupport::findingLines(r.out).empty() ? 0 : 1);
    }
}

}  // namespace
