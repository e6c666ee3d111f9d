// The check that looks on while a decoder runs: its findings, its map and the output's length.
#include "hexconv/source_check.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "hexconv/record_check.h"
#include "image/target.h"

namespace {

using hexconv::HexFormat;

// The whole report of checking `text` as `format`.
std::string report(HexFormat format, const std::string& text, const image::Target& target = {}) {
    // The fill byte is 00H, which the report header shows as "fill 00H". An empty target means no
    // chip findings.
    hexconv::SourceLines lines(text);
    auto buffer = hexconv::WorkBuffer::obtain();
    hexconv::BankState state;
    hexconv::SourceCheck check(format, "t.hex", 0x00, target);
    pc::StringSource in("");
    pc::StringSink screen;
    // The console reads from empty input and writes to its own sink. Its text is not part of the
    // returned report.
    pc::Console console(in, screen);
    // The decoder runs with the check looking on. The report written afterwards covers only this
    // run.
    hexconv::decodeChecked(check, hexconv::decoderFor(format), lines, *buffer, state, console);
    pc::StringSink sink;
    check.writeReport(sink);
    return sink.text;
}

// The finding lines of a report, without the header, the map and the count.
std::vector<std::string> findings(const std::string& text) {
    // Collects every line ahead of "map:" except the header, so the map, the total and the count
    // are left out.
    std::vector<std::string> result;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line == "map:") break;
        // rfind with position 0 is a starts-with test.
        if (line.rfind("hexconv check:", 0) != 0) result.push_back(line);
    }
    return result;
}

using Lines = std::vector<std::string>;

TEST(SourceCheck, ACleanFileHasNoFindingsAndAMapOfWhatIsStored) {
    // Runs at 0010H-0013H and 0020H give 5 bytes in total. The highest address, 0020H, lies in the
    // first block, so the output is 128 bytes.
    EXPECT_EQ(report(HexFormat::Intel, ":0400100001020304E2\r\n:01002000AB34\r\n:00000001FF\r\n"),
              "hexconv check: t.hex, Intel 80/86, fill 00H\n"
              "map:\n"
              "low bank:\n"
              "0010-0013  4 bytes\n"
              "0020-0020  1 bytes\n"
              "total  5 bytes\n"
              "output  128 bytes\n"
              "findings: 0\n");
}

struct Case {
    // The name serves both for printing a failing parameter and as the test name, so each must be
    // unique and a valid identifier.
    const char* name;
    HexFormat format;
    std::string text;
    Lines expected;
};

// gtest calls this to show a parameter by its name instead of dumping its bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class Findings : public ::testing::TestWithParam<Case> {};

TEST_P(Findings, AreReportedWithTheirLines) {
    // Findings are compared in order: the file-wide "file:" lines come after the numbered lines.
    EXPECT_EQ(findings(report(GetParam().format, GetParam().text)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    SourceCheck, Findings,
    ::testing::Values(
        Case{"IntelChecksum",
             HexFormat::Intel,
             ":0400100001020304E3\n:00000001FF\n",
             {"line 1: checksum E3H does not match: the record's bytes call for E2H"}},
        // srec_cat's extended linear address and objcopy's start address: both are data here.
        Case{"IntelTypes03And04AreStoredAsData",
             HexFormat::Intel,
             ":020000040000FA\n:0400000300000100F8\n:00000001FF\n",
             {"line 1: type 04 record stored as data: 2 bytes at 0000H-0001H of the low bank",
              "line 2: type 03 record stored as data: 4 bytes at 0000H-0003H of the low bank",
              "line 2: stores 2 bytes again at 0000H-0001H of the low bank, first stored by "
              "line 1"}},
        Case{"IntelType02SwitchesBanks",
             HexFormat::Intel,
             ":020000021000EC\n:0100050011E9\n:020000020100FB\n:00000001FF\n",
             {"line 1: type 02, segment 1000: the records after it go to the high bank, which "
              "follows the low bank in the output",
              "line 3: type 02, segment 0100: the records after it go to the low bank"}},
        Case{"IntelRecordPastFFFFH",
             HexFormat::Intel,
             ":20FFF000000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F01\n"
             ":00000001FF\n",
             {"line 1: runs past FFFFH: 16 bytes wrap to 0000H-000FH of the low bank, and the "
              "output repeats the bank from 0000H"}},
        // Records written twice in a row give one finding for the block, not one per record.
        Case{"OverwritesMergeIntoRuns",
             HexFormat::Intel,
             ":1001000011111111111111111111111111111111DF\n"
             ":1001100022222222222222222222222222222222BF\n"
             ":1001000033333333333333333333333333333333BF\n"
             ":10011000444444444444444444444444444444449F\n:00000001FF\n",
             {"line 3: lines 3-4 store 32 bytes again at 0100H-011FH of the low bank, first "
              "stored by lines 1-2"}},
        Case{"StrayLinesInARowAreOneFindingAndEmptyLinesNone",
             HexFormat::Intel,
             "; made by hand\n:01002000AB34\n\nrubbish\nmore "
             "rubbish\n\n:01002000AB34\n:00000001FF\n",
             {"line 1: not a record, passed over", "line 4: lines 4-5 are not records, passed over",
              "line 7: stores 1 byte again at 0020H-0020H of the low bank, first stored by "
              "line 2"}},
        Case{"RecordsAfterTheEndAreNotConverted",
             HexFormat::Intel,
             ":00000001FF\n:01002000AB34\nnote\n:01002000AB34\n",
             {"line 1: the conversion ends here: 2 records after it (lines 2-4) not converted",
              "file: no record stores anything: the output holds fill bytes only"}},
        Case{"ShortRecordsAndBadDigits",
             HexFormat::Intel,
             ":0400100001020304\n:04001000010G0304E2\n:00000001FF\n",
             {"line 1: the record ends at column 17, before the fields that its count calls for",
              "line 2: column 13 holds 'G', which is no hex digit",
              "line 2: stores 4 bytes again at 0010H-0013H of the low bank, first stored by "
              "line 1"}},
        Case{"ALineOver255CharactersIsReadInPieces",
             HexFormat::Intel,
             ":01002000AB34" + std::string(250, ' ') + ":01003000CD02\n:00000001FF\n",
             {"line 1: longer than 255 characters: the rest of it is read as further lines"}},
        // The decoder reads 255 characters at a time: a record of exactly 255 is whole.
        Case{"ARecordOf255CharactersIsWhole",
             HexFormat::Intel,
             ":7A000000" + std::string(244, '0') + "86\r\n:00000001FF\r\n",
             {}},
        Case{"ARecordOf256CharactersIsCut",
             HexFormat::Intel,
             ":7A000000" + std::string(244, '0') + "86 \n:00000001FF\n",
             {"line 1: longer than 255 characters: the rest of it is read as further lines"}},
        // A copy cut short, or a file still being written, converts without a word.
        Case{"AnIntelFileWithoutItsEndRecord",
             HexFormat::Intel,
             ":0400100001020304E2\n:0400140005060708CE\n",
             {"file: the file ends without an end record (type 01): it may be cut short"}},
        Case{"AMotorolaFileWithoutItsEndRecord",
             HexFormat::Motorola,
             "S1070100AABBCCDDE9\nS1070104AABB",
             {"line 2: the record ends at column 12, before the fields that its count calls for",
              "file: the file ends without an S9 end record: it may be cut short"}},
        // The decoder reads past the termination record and stores what follows.
        Case{"TektronixDataAfterTheTerminationRecord",
             HexFormat::Tektronix,
             "/0100030401020306\n/02000002\n/0200030501020306\n; note\n/0300030601020306\n"
             "/02000002\n",
             {"line 2: termination record, but the conversion reads on: 2 records with data "
              "after it (lines 3-5) are converted too",
              "line 4: not a record, passed over"}},
        Case{"MotorolaChecksumAndWideRecordsPassedOverWithTheirData",
             HexFormat::Motorola,
             "S00600004844521B\nS1070100AABBCCDDE8\nS2060101000102F4\nS307000001000102F4\n"
             "S5030001FB\nS70500000100F9\nS9030000FC\n",
             {"line 2: checksum E8H does not match: the record's bytes call for E9H",
              "line 3: S2 record passed over: its 2 bytes of data are not converted",
              "line 4: S3 record passed over: its 2 bytes of data are not converted"}},
        Case{"RecordsOfOneTypeInARowAreOneFinding",
             HexFormat::Motorola,
             "S2060101000102F4\nS2060101020304EE\nS9030000FC\n",
             {"line 1: lines 1-2 are S2 records, passed over: their 4 bytes of data are not "
              "converted",
              "file: no record stores anything: the output holds fill bytes only"}},
        Case{"MotorolaAnyNineInColumnTwoEndsTheConversion",
             HexFormat::Motorola,
             "S1070100AABBCCDDE9\ns1070100AABBCCDDE9\nX9 not an end record\nS1070100AABBCCDDE9\n",
             {"line 2: not a record, passed over",
              "line 3: the '9' in column 2 ends the conversion, though the line is no S9 record",
              "line 3: the conversion ends here: 1 record after it (line 4) not converted"}},
        Case{"TektronixBothChecksums",
             HexFormat::Tektronix,
             "/0100030401020306\n/0100030501020306\n/0100030401020307\n/02000002\n",
             {"line 2: header checksum 05H does not match: the record's bytes call for 04H",
              "line 2: stores 3 bytes again at 0100H-0102H of the low bank, first stored by "
              "line 1",
              "line 3: data checksum 07H does not match: the record's bytes call for 06H",
              "line 3: stores 3 bytes again at 0100H-0102H of the low bank, first stored by "
              "line 2"}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The low bank ends at 0085H, two blocks. The high bank follows with one block for 0005H, so the
// output is 256 + 128 = 384 bytes.
TEST(SourceCheck, TheMapShowsBothBanksAndTheOutputLength) {
    // Low bank to 0085H (two blocks), high bank to 0005H (one block).
    std::string text =
        report(HexFormat::Intel, ":01008500AAD0\n:020000021000EC\n:0100050011E9\n:00000001FF\n");
    EXPECT_NE(text.find("map:\n"
                        "low bank:\n"
                        "0085-0085  1 bytes\n"
                        "high bank:\n"
                        "0005-0005  1 bytes\n"
                        "total  2 bytes\n"
                        "output  384 bytes\n"),
              std::string::npos)
        << text;
}

// The target is held against the output as the driver writes it: the high bank follows the low
// bank's last block.
TEST(SourceCheck, TheHighBanksBytesLieAfterTheLowBanksInTheChip) {
    const image::Target chip2716{&image::MemoryChips[0], image::Board::Plus32, &image::Cpus[0]};
    // The low bank ends at its byte at 07FFH, so the high-bank byte at 0000H lands at 0800H, just
    // past the window 0000H-07FFH.
    std::string text = report(
        HexFormat::Intel, ":0107FF00C336\n:020000021000EC\n:01000000AA55\n:00000001FF\n", chip2716);
    EXPECT_EQ(
        findings(text),
        (Lines{"chip: 2716 (2K) on VELMIR Plus 32, window 0000H-07FFH",
               "DIP SW 1: OFF OFF OFF ON ON OFF OFF ON", "DIP SW 2: OFF ON OFF ON OFF ON ON ON",
               "cpu: z80, starts at 0000H: nothing written",
               "line 2: type 02, segment 1000: the records after it go to the high bank, "
               "which follows the low bank in the output",
               "line 3: stores 1 byte at 0800H-0800H, beyond the window 0000H-07FFH",
               "file: nothing is written at 0000H, where the z80 starts"}))
        << text;
    EXPECT_NE(text.find("\noutput  2048 bytes\n"), std::string::npos);
}

// Each function returns an empty string for a record that checks out and a message otherwise. An
// S1 count must leave room for two address bytes and the checksum, so 02 is too small.
TEST(RecordCheck, ChecksumsOfTheThreeFormats) {
    EXPECT_EQ(hexconv::intelRecordFault(":00000001FF"), "");
    EXPECT_EQ(hexconv::intelRecordFault(":020000021000ec"), "");  // lower case digits
    EXPECT_EQ(hexconv::motorolaRecordFault("S9030000FC"), "");
    EXPECT_EQ(hexconv::motorolaRecordFault("S10200FD"),
              "count 02 leaves no room for the address and the checksum");
    EXPECT_EQ(hexconv::motorolaRecordFault("S1"),
              "the record ends at column 2, before the "
              "fields that its count calls for");
    EXPECT_EQ(hexconv::tektronixRecordFault("/02000002"), "");  // a count of 0 has no data sum
    EXPECT_EQ(hexconv::tektronixRecordFault("/01000809010203040506070824"), "");
}

}  // namespace
