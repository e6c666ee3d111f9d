// A version's reading: its findings are --check's, line for line, without the lines that name the
// target; whether the end record was read comes from the same dry run, and so do the writes that
// later loads send, which leave the board as the download itself does.
#include "loader/watch/version_reading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/target.h"
#include "loader/check/check_option.h"
#include "loader/dispatch.h"
#include "loader/watch/send_writes.h"
#include "tests/loader/link/recording_board.h"
#include "tests/support/check_report.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

// The board as `load` leaves it, and how many bytes it stored.
template <typename Load>
loadertest::RecordingBoard boardAfter(Load load) {
    loadertest::BoardLink l;
    load(l.console, l.link, l.diagnostics);
    return l.board;
}

TEST(VersionReading, GivesTheChecksFindingLinesTheEndRecordAndTheDownloadsWrites) {
    const loader::BuildConstants build{0x378, 2};
    const image::Target chip2764{&image::MemoryChips[2], image::Board::Plus32, nullptr};
    struct Case {
        const char* name;
        std::string file;
        std::vector<std::string> words;  // after the file's name
        image::Target target;
        bool complete;
    } cases[] = {
        // A bad checksum, a stray line passed over, a byte written twice, no end record.
        {"Intel", ":0400200001020304D3\nstray\n:0100210055\n:02002800AABB73\n", {"h"}, {}, false},
        // S2 records in a row, and one record after the end record.
        {"Motorola",
         "S2080000100102030400\nS2080000200506070800\nS9030000FC\nS1050030AABB00\n",
         {"s", "0000", "e"},
         {},
         true},
        // The chip's lines come before the findings in the report: they are none.
        {"IntelBeyondTheChip",
         ":0400200001020304D2\n:021FFF00AABB00\n:00000001FF\n",
         {"h"},
         chip2764,
         true},
        // A bad checksum; two stray lines stop the download after its end record.
        {"IntelStoppedEarly",
         ":0400200001020304D3\n:00000001FF\nstray\nlines\n:0100300011BE\n",
         {"h"},
         {},
         true},
        {"ImageThatWraps", std::string(0x30, '\x5A'), {"o", "FFF0"}, chip2764, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        const std::string path = dir.file("rom");
        testsupport::writeFile(path, c.file);
        std::vector<std::string> words = c.words;
        words.insert(words.begin(), path);
        pc::StringSink report, errors;
        ASSERT_EQ(loader::runCheckOption(words, loader::CheckMode::Check, build, report, errors,
                                         c.target),
                  1)
            << report.text << errors.text;
        const std::vector<std::string> expected = testsupport::findingLines(report.text);
        ASSERT_GE(expected.size(), 2u) << report.text;

        loader::LoaderState state;
        const loader::DownloadRequest request = loader::downloadAskedFor(words, state);
        const loader::VersionReading reading = loader::readVersion(request, path, build, c.target);
        EXPECT_EQ(reading.findings, expected) << report.text;
        EXPECT_EQ(reading.complete, c.complete);

        const loadertest::RecordingBoard downloaded =
            boardAfter([&](pc::Console& console, loader::PortLink& link, loader::Diagnostics& d) {
                loader::DownloadContext context{console, link, path, d};
                request.download(context, *request.offset);
            });
        const loadertest::RecordingBoard sent =
            boardAfter([&](pc::Console& console, loader::PortLink& link, loader::Diagnostics& d) {
                loader::DownloadContext context{console, link, path, d};
                loader::sendWrites(context, reading.writes);
            });
        EXPECT_EQ(sent.memory, downloaded.memory);
        EXPECT_EQ(sent.stores, downloaded.stores);
    }
}

}  // namespace
