/*
 * Drives the Intel, Motorola and raw-image downloads, with their even and odd forms, against a
 * recording board and checks what reaches it. run() builds a console, a port link and diagnostics
 * around one file and calls the download. It then turns the download's end, or a ProgramExit, into
 * an exit status and returns the screen, the error text and the board. The board keeps each
 * address's byte, a store count and a log, and it can be told to lose the port after a number of
 * writes. HeardRecords plugs into the download context to hear each record as the dry run does.
 */
#include <gtest/gtest.h>

#include "loader/check/dry_run.h"
#include "loader/download/intel_download.h"
#include "loader/download/motorola_download.h"
#include "loader/download/obj_download.h"
#include "pc/program_exit.h"
#include "tests/loader/expected_screens.h"
#include "tests/loader/link/recording_board.h"
#include "tests/support/heard_records.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

using loader::DownloadContext;
using Download = loader::DownloadEnd (*)(DownloadContext&, std::uint16_t);

// Everything one download leaves behind. The board is held by value, so its memory and log stay
// readable after run returns.
struct Result {
    std::string screen;
    std::string errors;  // the loader's own messages
    loader::DownloadEnd end;
    int status = 0;  // the loader's exit status for the download's end, or the ProgramExit status
    loadertest::RecordingBoard board;
};

// Runs one download of `contents` against a recording board.
Result run(Download download, const std::string& contents, std::uint16_t offset = 0,
           long writesBeforeLoss = -1) {
    testsupport::TempDir dir;
    std::string path = dir.file("input");
    testsupport::writeFile(path, contents);
    Result result;
    // The default of -1 means the port is not lost; the lost-port cases give the number of writes
    // after which the board fails.
    result.board.writesBeforeLoss = writesBeforeLoss;
    loadertest::CountingPacer pacer;
    pc::StringSource in("");
    pc::StringSink out;
    pc::StringSink errors;
    {
        pc::Console console(in, out);
        loader::LoaderState state;
        loader::PortLink link(result.board, pacer, nullptr, console, state);
        loader::Diagnostics diagnostics(console, errors, "vload2");
        DownloadContext context{console, link, path, diagnostics};
        try {
            // A download that ends or stops gets its status from exitStatusOf; a ProgramExit
            // leaves end at its default and supplies the status it carries.
            result.end = download(context, offset);
            result.status = loader::exitStatusOf(result.end);
        } catch (const pc::ProgramExit& e) {
            result.status = e.status;
        }
    }
    result.screen = out.text;
    result.errors = errors.text;
    return result;
}

// Turns a braced list into a vector of int, so that expectations can use -1 for an address that
// was never written.
std::vector<int> bytes(std::initializer_list<int> list) {
    return list;
}

TEST(IntelDownload, LoadsRecordsInFileOrderAndReportsTheCount) {
    auto r =
        run(loader::DownloadIntel, ":0400000001020304F2\r\n:00000001FF\r\n:02001000AABB00\r\n");
    EXPECT_EQ(r.status, 0);
    // The third line's checksum 00H does not match its bytes, yet those bytes load, and they load
    // after the end record.
    EXPECT_EQ(r.board.bytesAt(0, 4), bytes({1, 2, 3, 4}));
    EXPECT_EQ(r.board.bytesAt(0x10, 2), bytes({0xAA, 0xBB}));  // a line after the end record loads
    // The count is 4 + 2 = 6 stores, shown as 0006H.
    EXPECT_EQ(r.screen, "\b-\bEND OF INTEL FILE\n0006H BYTE\n");
    // Two releases: one as the download opens and one as it closes.
    EXPECT_EQ(r.board.releases(), 2);
}

TEST(IntelDownload, EvenAndOddPackEachRecordFromItsAddress) {
    const std::string file = ":04010000C0C1C2C300\n:04011100D0D1D2D300\n";
    auto even = run(loader::DownloadIntelEven, file);
    // Even keeps the bytes at even addresses of each record and packs them from the record's
    // start: 0100H-0103H hold C0H-C3H, so C0H and C2H go to 0100H and 0101H.
    EXPECT_EQ(even.board.bytesAt(0x100, 3), bytes({0xC0, 0xC2, -1}));
    EXPECT_EQ(even.board.bytesAt(0x111, 3), bytes({0xD1, 0xD3, -1}));  // W restarts at 0111H
    EXPECT_EQ(even.screen, "\b/0004H BYTE\n");  // no end record: the count follows the mark
    auto odd = run(loader::DownloadIntelOdd, file);
    EXPECT_EQ(odd.board.bytesAt(0x100, 3), bytes({0xC1, 0xC3, -1}));
    EXPECT_EQ(odd.board.bytesAt(0x111, 3), bytes({0xD0, 0xD2, -1}));
    // An odd offset moves the parity: D runs 0001H..0004H.
    auto shifted = run(loader::DownloadIntelEven, ":04000000C0C1C2C300\n", 0x0001);
    EXPECT_EQ(shifted.board.bytesAt(0x0001, 3), bytes({0xC1, 0xC3, -1}));
}

TEST(IntelDownload, AddressesWrapAndTheTypeFieldIsIgnored) {
    auto r = run(loader::DownloadIntel, ":04FFFE0011223344FF\n:020000040000FA\n", 0x0000);
    // FFFEH, FFFFH, 0000H, 0001H; then the type 04 record writes its two data bytes at 0000H.
    EXPECT_EQ(r.board.bytesAt(0xFFFE, 4), bytes({0x11, 0x22, 0, 0}));
    // Six stores: the four data bytes and the type 04 record's two; each store is counted, so
    // 0000H and 0001H count twice.
    EXPECT_EQ(r.board.stores, 6);
    auto offset = run(loader::DownloadIntel, ":01900000AB00\n", 0x8000);
    // 9000H + 8000H is 11000H, which is 1000H when kept to sixteen bits.
    EXPECT_EQ(offset.board.memory[0x1000], 0xAB);
    // Lower-case hex digits are read like upper-case ones.
    auto lower = run(loader::DownloadIntel, ":02abcd00efef00\n");
    EXPECT_EQ(lower.board.bytesAt(0xABCD, 2), bytes({0xEF, 0xEF}));
}

TEST(IntelDownload, LineEndsStrayLinesAndTheEndOfTheFile) {
    // Each row gives a file, its exit status, its store count and how the screen must end. A
    // single stray line is passed over, but two in a row stop the download.
    struct Case {
        const char* name;
        std::string file;
        int status;
        long stores;
        std::string screenEnd;
    } cases[] = {
        {"LF line ends load every record", ":0100000011EE\n:0100010022DD\n", 0, 2, "0002H BYTE\n"},
        {"one comment line is passed over", ":0100000011EE\r\n; note\r\n:0100010022DD\r\n", 0, 2,
         "0002H BYTE\n"},
        {"an empty line at the end closes normally", ":0100000011EE\r\n:00000001FF\r\n\r\n", 0, 1,
         "0001H BYTE\n"},
        {"a trailing comment closes normally", ":0100000011EE\n; end\n", 0, 1, "0001H BYTE\n"},
        {"Ctrl-Z ends the text", ":0100000011EE\n\x1a:0100010022DD\n", 0, 1, "0001H BYTE\n"},
        {"empty file", "", 0, 0, "0000H BYTE\n"},
        {"two stray lines in a row", ":0100000011EE\nx\ny\n:0100010022DD\n", 1, 1,
         "\a\bNO INTEL HEX FORMAT\n"},
        {"bad address digit", ":01G0000011EE\n", 1, 0, "\a OFFSET ADDRESS ERROR\n"},
        {"bad data digit counts as 0", ":010000005GEE\n", 0, 1, "0001H BYTE\n"},
    };
    for (const auto& c : cases) {
        auto r = run(loader::DownloadIntel, c.file);
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_EQ(r.board.stores, c.stores) << c.name;
        EXPECT_TRUE(r.screen.ends_with(c.screenEnd)) << c.name << ": " << r.screen;
        EXPECT_EQ(r.board.releases(), 2) << c.name;  // the board is never left in a transfer
    }
}

TEST(IntelDownload, MissingFileOrDirectoryIsReportedAfterTheOpeningReleaseOnly) {
    testsupport::TempDir dir;
    // A missing file and a directory are both reported as not found.
    for (const std::string& name : {dir.file("missing.hex"), dir.path()}) {
        loadertest::BoardLink l;
        DownloadContext context{l.console, l.link, name, l.diagnostics};
        EXPECT_EQ(loader::DownloadIntel(context, 0).stop, loader::DownloadStop::FileNotFound);
        l.console.flush();
        EXPECT_EQ(l.out.text, "\n\a\bCannot find file " + name + "\n");
        // Only the opening release reaches the board; nothing else is sent once the file cannot be
        // opened.
        EXPECT_EQ(l.board.log, std::vector<std::string>{"C04"});
    }
}

TEST(DownloadFrame, ALostPortEndsTheTransferWithOneLineAndAReleaseAttempt) {
    const std::string lost =
        "vload2: lost the test port in the middle of a transfer: Input/output error\n";
    // Each row: which download runs, its file, the number of writes the board takes before the
    // port fails, the screen up to then and the last entries of the board log.
    struct Case {
        const char* name;
        Download download;
        std::string file;
        long writesBeforeLoss;
        std::string screen;
        std::vector<std::string> logEnd;
    } cases[] = {
        // The opening release, then 300 bytes and three writes of the next: two marks drawn.
        {"in the middle of an image",
         loader::DownloadObj,
         std::string(512, 'x'),
         1 + 10 * 300 + 3,
         "\b-\b/\n",
         {"C0E", "C0C!", "C04!"}},
        {"at the opening release",
         loader::DownloadIntel,
         ":0100000011EE\n",
         0,
         "\n",
         {"C04!", "C04!"}},
        {"at the closing release",
         loader::DownloadMotorola,
         "S1040000AA51\n",
         11,
         "\b-\n",
         {"C0C", "C04!", "C04!"}},
    };
    for (const auto& c : cases) {
        auto r = run(c.download, c.file, 0, c.writesBeforeLoss);
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_EQ(r.screen, c.screen) << c.name;
        // The loss is told once, on the loader's own error stream.
        EXPECT_EQ(r.errors, lost) << c.name;
        // Only the log's tail is compared: its last logEnd.size() entries.
        std::vector<std::string> end(r.board.log.end() - static_cast<long>(c.logEnd.size()),
                                     r.board.log.end());
        EXPECT_EQ(end, c.logEnd) << c.name;
    }
}

TEST(DownloadFrame, TheStopIsAValueWithTheWordsTheScreenShows) {
    using loader::DownloadStop;
    struct Case {
        Download download;
        std::string file;
        DownloadStop stop;
        std::string message;
    } cases[] = {
        {loader::DownloadIntel, ":0100000011EE\n", DownloadStop::Completed, ""},
        {loader::DownloadIntel, ":01G0000011EE\n", DownloadStop::BadAddress,
         "OFFSET ADDRESS ERROR"},
        {loader::DownloadIntel, "x\ny\n", DownloadStop::NotAFormat, "NO INTEL HEX FORMAT"},
        {loader::DownloadMotorola, "x\ny\n", DownloadStop::NotAFormat, "NO MOTOROLA HEX FORMAT"},
        {loader::DownloadObj, "", DownloadStop::Completed, ""},
    };
    for (const auto& c : cases) {
        auto r = run(c.download, c.file);
        // The end value carries the stop and its words; a completed download has no message.
        EXPECT_EQ(r.end.stop, c.stop) << c.file;
        EXPECT_EQ(r.end.message, c.message) << c.file;
        // When there is a message, the screen ends with it.
        EXPECT_TRUE(c.message.empty() || r.screen.ends_with(c.message + "\n")) << c.file;
    }
}

// Hears what the record steps tell, as --check does.
class HeardRecords : public loader::DryRun {
  public:
    void lineTaken(bool, bool) override {}
    void recordTaken(const image::RecordReport& report) override {
        heard.push_back(testsupport::heardRecord(report));
    }
    void written(std::uint16_t, std::uint8_t) override {}
    std::vector<testsupport::HeardRecord> heard;
};

TEST(RecordSteps, TellEachRecordAsTheyTakeIt) {
    using image::RecordTaken;
    using Heard = testsupport::HeardRecord;
    // Worked: FFFFH + 0100H is reported as 100FFH, past sixteen bits. The type 04 and S0 records
    // are heard as data, and the end records are heard with no bytes.
    struct Case {
        Download download;
        std::uint16_t offset;
        std::string file;
        std::vector<Heard> heard;
    } cases[] = {
        // The offset is added without a wrap; the type is told, never acted on.
        {loader::DownloadIntel,
         0x0100,
         ":02FFFF00AABB00\n:020000040001F9\n:00000001FF\n",
         {{"00", 0x100FF, 2, RecordTaken::AsData},
          {"04", 0x0100, 2, RecordTaken::AsData},
          {"01", 0, 0, RecordTaken::End}}},
        {loader::DownloadMotorola,
         0,
         "S00600004844521B\nS1050100AABB00\nS9030000FC\n",
         {{"0", 0, 3, RecordTaken::AsData},
          {"1", 0x0100, 2, RecordTaken::AsData},
          {"9", 0, 0, RecordTaken::End}}},
    };
    for (const auto& c : cases) {
        testsupport::TempDir dir;
        std::string path = dir.file("input");
        testsupport::writeFile(path, c.file);
        loadertest::BoardLink l;
        HeardRecords records;
        // The listener is the context's fifth member; the download still writes to the board link
        // while it reports each record.
        DownloadContext context{l.console, l.link, path, l.diagnostics, &records};
        EXPECT_TRUE(c.download(context, c.offset).completed());
        EXPECT_EQ(records.heard, c.heard) << c.file;
    }
}

TEST(MotorolaDownload, RecordsOffsetsAndSelections) {
    const std::string file = "S1070100AABBCCDDE9\r\nS9030000FC\r\n";
    auto all = run(loader::DownloadMotorola, file);
    EXPECT_EQ(all.board.bytesAt(0x100, 5), bytes({0xAA, 0xBB, 0xCC, 0xDD, -1}));
    EXPECT_EQ(all.screen, "\b/\bEND OF MOTOROLA FILE\n0004H BYTE\n");
    EXPECT_EQ(run(loader::DownloadMotorola, file, 0x1000).board.bytesAt(0x1100, 4),
              bytes({0xAA, 0xBB, 0xCC, 0xDD}));
    auto even = run(loader::DownloadMotorolaEven, file);
    EXPECT_EQ(even.board.bytesAt(0x100, 3), bytes({0xAA, 0xCC, -1}));
    EXPECT_EQ(even.screen, "\b/\bEND OF MOTOROLA FILE\n0002H BYTE\n");
    auto odd = run(loader::DownloadMotorolaOdd, file);
    EXPECT_EQ(odd.board.bytesAt(0x100, 2), bytes({0xBB, 0xDD}));
}

TEST(MotorolaDownload, HeaderAndShortRecordsAndTheRecordMark) {
    // The S0 header's three data bytes load at the offset 0200H. The S5 record carries no data, so
    // there are three stores.
    auto header = run(loader::DownloadMotorola, "S00600004844521B\nS5030003F9\n", 0x0200);
    EXPECT_EQ(header.board.bytesAt(0x200, 4), bytes({0x48, 0x44, 0x52, -1}));
    EXPECT_EQ(header.board.stores, 3);
    // Lower-case s1 lines are not records, and two in a row stop the download with status 1.
    auto lower = run(loader::DownloadMotorola, "S1040000AA51\ns1\ns1\n");
    EXPECT_EQ(lower.status, 1);
    EXPECT_TRUE(lower.screen.ends_with("\a\bNO MOTOROLA HEX FORMAT\n"));
    // An S1 record after the S9 end record is still written.
    auto after = run(loader::DownloadMotorola, "S9030000FC\nS1040000AA51\n");
    EXPECT_EQ(after.board.memory[0], 0xAA);
}

TEST(ObjDownload, SelectionsPackTheWholeFile) {
    // The six bytes are built with an explicit length so that the leading zero byte is kept.
    const std::string file("\x00\x11\x22\x33\x44\x55", 6);
    struct Case {
        Download download;
        std::uint16_t offset;
        std::vector<int> expected;
        std::string screen;
    } cases[] = {
        {loader::DownloadObjEven,
         0,
         {0x00, 0x22, 0x44, -1},
         "\bEND OF OBJ FILE EVEN\n0003H BYTE\n"},
        {loader::DownloadObjOdd, 0, {0x11, 0x33, 0x55, -1}, "\bEND OF OBJ FILE ODD\n0003H BYTE\n"},
        {loader::DownloadObjEven,
         1,
         {-1, 0x11, 0x33, 0x55},
         "\bEND OF OBJ FILE EVEN\n0003H BYTE\n"},
        {loader::DownloadObjOdd, 1, {-1, 0x00, 0x22, 0x44}, "\bEND OF OBJ FILE ODD\n0003H BYTE\n"},
        {loader::DownloadObj, 0, {0x00, 0x11, 0x22, 0x33}, "\b-\bEND OF OBJ FILE\n0006H BYTE\n"},
    };
    for (const auto& c : cases) {
        auto r = run(c.download, file, c.offset);
        // Offset 1 moves the selected bytes up one address and leaves 0000H unwritten; even then
        // takes the odd file bytes 11H, 33H and 55H.
        EXPECT_EQ(r.board.bytesAt(0, 4), c.expected);
        // Screens are compared from the end message on, which skips the marks drawn before it.
        EXPECT_EQ(r.screen.substr(r.screen.find("\bEND")), c.screen.substr(c.screen.find("\bEND")));
    }
}

TEST(ObjDownload, LargeFilesWrapTheAddressAndTheCount) {
    std::string image(65536 + 16, '\0');
    // Byte i holds i / 256, so the byte for FFFFH is FFH.
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<char>(i / 256);
    // Byte 65536 is set to 7EH so that its wrap to 0000H shows over the 00H that byte 0 wrote
    // there.
    image[65536] = '\x7E';
    auto r = run(loader::DownloadObj, image);
    EXPECT_EQ(r.board.memory[0], 0x7E);  // overwritten by byte 65536
    EXPECT_EQ(r.board.memory[0xFFFF], 0xFF);
    // 65552 stores kept to sixteen bits leave a count of 16, shown as 0010H.
    EXPECT_TRUE(r.screen.ends_with("\bEND OF OBJ FILE\n0010H BYTE\n"));
    // Two Ctrl-Z bytes are written from FFFFH, so the second wraps to 0000H.
    auto ctrlZ = run(loader::DownloadObj, std::string("\x1a\x1a", 2), 0xFFFF);
    EXPECT_EQ(ctrlZ.board.memory[0xFFFF], 0x1A);  // Ctrl-Z is data in an image
    EXPECT_EQ(ctrlZ.board.memory[0x0000], 0x1A);
}

}  // namespace
