// --delta against a full load: random sequences of versions (edits, overlapping records, even and
// odd selections, offsets, records that wrap) go through the loader's own reading and the paced
// write cycle onto two recording boards, one loaded in full every time and one by the changes.
#include <gtest/gtest.h>

#include <random>

#include "loader/watch/board_record.h"
#include "loader/watch/send_writes.h"
#include "loader/watch/version_reading.h"
#include "tests/loader/link/recording_board.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

using loader::BoardWrite;

// One record of a generated version, written out as Intel or Motorola text or as raw bytes.
struct Record {
    std::uint16_t address;
    std::vector<std::uint8_t> data;
    std::uint8_t type = 0;  // Intel: 00 data (others are written as data all the same)
};

// Only the low byte is printed, so 0x1AB gives "AB".
std::string hexByte(unsigned value) {
    static constexpr char digits[] = "0123456789ABCDEF";
    return {digits[(value >> 4) & 15], digits[value & 15]};
}

std::string intelText(const std::vector<Record>& records) {
    std::string text;
    for (const Record& r : records) {
        // The checksum is the two's complement of the low byte of the count, address, type and
        // data sum. One 00 byte at 0000H gives a sum of 1 and a checksum of FF.
        unsigned sum = r.data.size() + (r.address >> 8) + (r.address & 0xFF) + r.type;
        text += ":" + hexByte(r.data.size()) + hexByte(r.address >> 8) + hexByte(r.address) +
                hexByte(r.type);
        for (auto b : r.data) text += hexByte(b), sum += b;
        text += hexByte(-sum) + "\r\n";
    }
    return text + ":00000001FF\r\n";
}

// The S1 count covers the two address bytes, the data and the checksum, hence + 3. The checksum is
// the one's complement of the sum's low byte.
std::string motorolaText(const std::vector<Record>& records) {
    std::string text;
    for (const Record& r : records) {
        unsigned count = r.data.size() + 3;
        unsigned sum = count + (r.address >> 8) + (r.address & 0xFF);
        text += "S1" + hexByte(count) + hexByte(r.address >> 8) + hexByte(r.address);
        for (auto b : r.data) text += hexByte(b), sum += b;
        text += hexByte(~sum) + "\r\n";
    }
    return text + "S9030000FC\r\n";
}

// The binary form drops addresses, so only the offset places the bytes. Edits that move a record
// change nothing in this form.
std::string imageBytes(const std::vector<Record>& records) {
    std::string bytes;
    for (const Record& r : records) bytes.append(r.data.begin(), r.data.end());
    return bytes;
}

// The next version: a few bytes changed, sometimes a record added, dropped or moved onto another.
void edit(std::vector<Record>& records, std::mt19937& random) {
    // n must be nonzero. records never becomes empty because the erase below keeps at least one
    // record.
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    // pick(4) gives 0 to 3, so each version changes 1 to 4 bytes.
    for (int i = pick(4); i >= 0; --i) {
        Record& r = records[pick(records.size())];
        if (!r.data.empty()) r.data[pick(r.data.size())] = static_cast<std::uint8_t>(random());
    }
    switch (pick(5)) {
        case 0: {
            Record added{static_cast<std::uint16_t>(random()), {}};
            for (std::size_t n = 1 + pick(24); n > 0; --n) added.data.push_back(random());
            records.push_back(added);
            break;
        }
        case 1:
            if (records.size() > 1) records.erase(records.begin() + pick(records.size()));
            break;
        case 2:  // overlaps another record: the later one wins there
            // Both picks may choose the same record, which then simply moves up by 0 to 7 bytes.
            records[pick(records.size())].address =
                static_cast<std::uint16_t>(records[pick(records.size())].address + pick(8));
            break;
        default:
            break;
    }
}

// Both links share one pacer, console and state. Only the recording boards differ, so they can be
// compared directly.
struct Boards {
    loadertest::RecordingBoard full, byChanges;
    loadertest::CountingPacer pacer;
    pc::StringSource noKeys{""};
    pc::StringSink screen, errors;
    pc::Console console{noKeys, screen};
    loader::LoaderState state;
    loader::Diagnostics diagnostics{console, errors, "vload2"};
    loader::PortLink fullLink{full, pacer, nullptr, console, state};
    loader::PortLink changesLink{byChanges, pacer, nullptr, console, state};

    void send(loader::PortLink& link, const std::vector<BoardWrite>& writes) {
        loader::DownloadContext context{console, link, "rom", diagnostics};
        loader::sendWrites(context, writes);
    }
};

TEST(Delta, LeavesTheBoardAsAFullLoadWouldAndWritesOnlyTheBytesThatDiffer) {
    const char* formats[] = {"h", "s", "o"};
    const char* selections[] = {"x", "e", "o"};
    // seed % 3 and (seed / 3) % 3 run through all nine pairs of format and selection within every
    // nine seeds.
    for (unsigned seed = 1; seed <= 36; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        const std::string format = formats[seed % 3];
        // Offsets odd and even, some near the top so that records wrap past FFFFH.
        const std::string offset = hexByte(random() % 2 ? 0xFF : random()) + hexByte(random());
        testsupport::TempDir dir;
        const std::string path = dir.file("rom");
        const std::vector<std::string> words = {path, format, offset, selections[(seed / 3) % 3]};
        loader::LoaderState state;
        const loader::DownloadRequest request = loader::downloadAskedFor(words, state);
        const loader::BuildConstants build{0x378, 2};

        std::vector<Record> records;
        for (int i = 0; i < 6; ++i) {
            // The sum is cut to 16 bits. 0x20 + 0xFFF0 = 0x10010 becomes 0010H, so the first
            // record lands either near FFFFH or at a low address.
            Record r{static_cast<std::uint16_t>(random() % 0x400 + (i == 0 ? 0xFFF0 : 0)), {}};
            for (std::size_t n = 1 + random() % 32; n > 0; --n) r.data.push_back(random());
            records.push_back(r);
        }
        Boards boards;
        loader::BoardRecord record;
        for (int version = 0; version < 8; ++version) {
            if (version > 0) edit(records, random);
            testsupport::writeFile(path, format == "h"   ? intelText(records)
                                         : format == "s" ? motorolaText(records)
                                                         : imageBytes(records));
            // An empty target leaves the addresses unrestricted.
            std::vector<BoardWrite> writes = loader::readVersion(request, path, build, {}).writes;
            ASSERT_FALSE(writes.empty());

            std::array<int, 65536> before = boards.full.memory;
            boards.send(boards.fullLink, writes);
            long storesBefore = boards.byChanges.stores;
            // The delta must be computed before noteSent records this version; otherwise it would
            // compare the version with itself and come out empty.
            std::vector<BoardWrite> delta = record.deltaFor(writes);
            boards.send(boards.changesLink, delta);
            record.noteSent(delta);

            ASSERT_EQ(boards.byChanges.memory, boards.full.memory) << "version " << version;
            long differing = 0;
            for (std::size_t a = 0; a < before.size(); ++a)
                differing += before[a] != boards.full.memory[a];
            // One store per address whose value changed, e.g. three changed bytes give exactly
            // three stores on byChanges.
            EXPECT_EQ(boards.byChanges.stores - storesBefore, differing) << "version " << version;
        }
    }
}

TEST(Delta, AnAddressWrittenTwiceTakesTheLastValueAndAForgottenRecordSendsEverything) {
    loader::BoardRecord record;
    const std::vector<BoardWrite> writes = {{0x10, 1}, {0x11, 2}, {0x10, 3}};
    record.noteSent(writes);
    // Each address's last value, 3 at 10H and 2 at 11H, is already recorded, so nothing is sent.
    EXPECT_TRUE(record.deltaFor(writes).empty());
    // 10H ends at 3, its recorded value, so only the new address 12H is sent.
    EXPECT_EQ(record.deltaFor({{{0x10, 1}, {0x10, 3}, {0x12, 9}}}),
              (std::vector<BoardWrite>{{0x12, 9}}));
    // 10H ends at 1, which differs from the recorded 3, so one write is sent for it rather than
    // both.
    EXPECT_EQ(record.deltaFor({{{0x10, 3}, {0x10, 1}}}), (std::vector<BoardWrite>{{0x10, 1}}));
    record.forget();
    // After forget every address is sent again, once each, with its last value.
    EXPECT_EQ(record.deltaFor(writes), (std::vector<BoardWrite>{{0x10, 3}, {0x11, 2}}));
}

}  // namespace
