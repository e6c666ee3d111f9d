/*
 * Feeds hex text to the Intel, Motorola and Tektronix decoders and checks what lands in the work
 * buffer's banks, the highest address each bank reaches, what goes to the console, and which
 * record reports reach a store watch. The Decoding fixture owns one cleared buffer, one BankState
 * and a string sink for the screen. decode() runs a decoder over a whole text in one call, and
 * bytes() and highest() read the results back afterwards.
 */
#include "hexconv/decoders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/heard_records.h"

namespace {

using hexconv::Bank;
using Decoder = void (*)(hexconv::SourceLines&, hexconv::WorkBuffer&, hexconv::BankState&,
                         pc::Console&);

class Decoding : public ::testing::Test {
  protected:
    // The buffer is cleared so any byte that no record stores reads as 0; many expectations below
    // rely on those zeros.
    Decoding() : buffer(hexconv::WorkBuffer::obtain()) { buffer->clear(); }

    // Each call builds a fresh console over an empty input and the shared screen sink, so
    // screen.text gathers everything the decoders print across calls within one test.
    void decode(Decoder decoder, const std::string& text) {
        hexconv::SourceLines source(text);
        pc::StringSource in("");
        pc::Console console(in, screen);
        decoder(source, *buffer, state, console);
    }
    // Copies count bytes starting at offset from; the caller keeps from + count inside the bank.
    std::vector<std::uint8_t> bytes(Bank bank, std::size_t from, std::size_t count) {
        const std::uint8_t* b = buffer->bank(bank);
        return {b + from, b + from + count};
    }
    std::uint32_t highest(Bank bank) { return state.highestOf(bank); }

    std::unique_ptr<hexconv::WorkBuffer> buffer;
    hexconv::BankState state;
    pc::StringSink screen;
};

using Bytes = std::vector<std::uint8_t>;

TEST_F(Decoding, IntelStoresDataAndStopsAtTheEndRecord) {
    decode(hexconv::decodeIntel,
           "; a comment line is passed over\r\n"
           ":0400100001020304E2\r\n"
           ":00000001FF\r\n"
           ":01002000AA35\r\n");
    EXPECT_EQ(screen.text, "INTEL 80/86 Hex to Binary converter\n");
    EXPECT_EQ(bytes(Bank::Low, 0x10, 4), (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(bytes(Bank::Low, 0x20, 1), (Bytes{0}));
    // The four bytes at 0x10 end at 0x13; the record after the type 01 end record is never read,
    // so 0x20 stays 0.
    EXPECT_EQ(highest(Bank::Low), 0x13u);
    EXPECT_FALSE(state.highBankUsed);
}

TEST_F(Decoding, IntelWithoutEndRecordRunsToTheEndAndLaterRecordsOverwrite) {
    // Neither checksum (00) matches, yet both records are stored; the lowercase bb at address 1
    // replaces the first record's second AA.
    decode(hexconv::decodeIntel, ":02000000AAAA00\n:01000100bb00\n");
    EXPECT_EQ(bytes(Bank::Low, 0, 2), (Bytes{0xAA, 0xBB}));
}

// Segments 1000 and F000 start with a nonzero digit and select the high bank; 0000 and 0100 start
// with 0 and select the low bank, which is why the last record lands at low address 6.
TEST_F(Decoding, IntelType02SwitchesBanksByTheSegmentsFirstDigit) {
    decode(hexconv::decodeIntel,
           ":020000021000EC\n"
           ":0100050011E9\n"
           ":020000020000FC\n"
           ":0100050022D8\n"
           ":02000002F0000C\n"
           ":0200080033330000\n"
           ":020000020100FB\n"
           ":0100060044B5\n");
    EXPECT_TRUE(state.highBankUsed);
    EXPECT_EQ(state.currentBank, Bank::Low);
    EXPECT_EQ(bytes(Bank::High, 5, 5), (Bytes{0x11, 0, 0, 0x33, 0x33}));
    EXPECT_EQ(bytes(Bank::Low, 5, 2), (Bytes{0x22, 0x44}));
    EXPECT_EQ(highest(Bank::High), 9u);
    EXPECT_EQ(highest(Bank::Low), 6u);
}

TEST_F(Decoding, IntelOtherRecordTypesAreDataAndCountZeroStoresNothing) {
    decode(hexconv::decodeIntel,
           ":0400000312345678FF\n"
           ":00400000C0\n"
           ":02000104ABCD00\n");
    // The type 03 record stores 12 34 56 78 at 0; the type 04 record at address 1 then overwrites
    // 34 56 with AB CD; the zero-count record at 0x40 leaves highest at 3.
    EXPECT_EQ(bytes(Bank::Low, 0, 5), (Bytes{0x12, 0xAB, 0xCD, 0x78, 0}));
    EXPECT_EQ(highest(Bank::Low), 3u);
}

TEST_F(Decoding, IntelRecordRunningPastFFFFWrapsInItsBank) {
    std::string record = ":20FFF000";
    // Builds 32 data bytes A0..A9, A0..A5 for i 0..15, then B6..B9, B0..B9, B0, B1 for i 16..31.
    for (int i = 0; i < 32; ++i) record += (i < 16 ? "A" : "B") + std::to_string(i % 10);
    decode(hexconv::decodeIntel, record + "00\n");
    EXPECT_EQ(bytes(Bank::Low, 0xFFF0, 2), (Bytes{0xA0, 0xA1}));
    EXPECT_EQ(bytes(Bank::Low, 0x0000, 2), (Bytes{0xB6, 0xB7}));
    EXPECT_EQ(bytes(Bank::Low, 0x000F, 2), (Bytes{0xB1, 0x00}));
    // Sixteen bytes fill FFF0..FFFF and the remaining sixteen wrap to 0000..000F, yet highest
    // records the unwrapped FFF0 + 31 = 0x1000F.
    EXPECT_EQ(highest(Bank::Low), 0x1000Fu);
}

TEST_F(Decoding, CountBeyondTheLineStopsStoringAtItsEnd) {
    // Count 4, but only two and a half bytes of data before the line end; a checksum is missing.
    decode(hexconv::decodeIntel, ":040100001122F\r\n");
    // The lone F is read as 0x0F from its single digit; no fourth byte is stored, so highest stops
    // at 0x102.
    EXPECT_EQ(bytes(Bank::Low, 0x100, 4), (Bytes{0x11, 0x22, 0x0F, 0}));
    EXPECT_EQ(highest(Bank::Low), 0x102u);
}

TEST_F(Decoding, ADataFieldReadsItsLeadingDigitsOnly) {
    decode(hexconv::decodeTektronix,
           "/00100400"
           "3GG3a ff"
           "00\n");
    // Pairs 3G, G3, "a " and ff give 03, 00, 0A and FF; a pair is parsed from its leading hex
    // digits and yields 0 when it has none.
    EXPECT_EQ(bytes(Bank::Low, 0x10, 4), (Bytes{0x03, 0x00, 0x0A, 0xFF}));
}

TEST_F(Decoding, APieceOfALongLineIsARecordWhenItBeginsWithTheMark) {
    std::string filler(255, 'x');
    // The 255 filler characters form the first piece; the second piece begins with ':' and is
    // decoded as a record.
    decode(hexconv::decodeIntel, filler + ":01000000EE11\n:01000100DD22\n");
    EXPECT_EQ(bytes(Bank::Low, 0, 2), (Bytes{0xEE, 0xDD}));
}

TEST_F(Decoding, DataBeyondTheFirst255CharactersOfALineIsNotStored) {
    std::string record = ":FF000000";
    for (int i = 0; i < 255; ++i) record += "5A";
    decode(hexconv::decodeIntel, record + "00\n");
    // Columns 9 to 254 of the first piece hold 123 bytes; the rest of the line is not a record.
    EXPECT_EQ(bytes(Bank::Low, 122, 2), (Bytes{0x5A, 0x00}));
    // Bytes 0..122 are stored and byte 123 stays 0.
    EXPECT_EQ(highest(Bank::Low), 122u);
}

TEST_F(Decoding, MotorolaStoresS1AndEndsAtANineInColumnOne) {
    decode(hexconv::decodeMotorola,
           "S00600004844521B\n"
           "S1070100a1b2c3d4FF\n"
           "S2080200000102030400\n"
           "S30900000300010203FF\n"
           "S1030200FF\n"
           "s1040300EE00\n"
           "S1050400EEFF00\n");
    EXPECT_EQ(screen.text, "MOTOROLA S Hex to Binary converter\n");
    EXPECT_EQ(bytes(Bank::Low, 0x100, 4), (Bytes{0xA1, 0xB2, 0xC3, 0xD4}));
    EXPECT_EQ(bytes(Bank::Low, 0x200, 1), (Bytes{0}));
    EXPECT_EQ(bytes(Bank::Low, 0x300, 1), (Bytes{0}));
    EXPECT_EQ(bytes(Bank::Low, 0x400, 2), (Bytes{0xEE, 0xFF}));
    // S0, S2, S3 and lowercase s1 store nothing; S1030200FF has count 3, all of it address and
    // checksum, so it stores no data; S1050400... has count 5, giving 2 data bytes at
    // 0x400..0x401.
    EXPECT_EQ(highest(Bank::Low), 0x401u);
}

TEST_F(Decoding, MotorolaEndsAtS9OrX9AndReadsNoFurther) {
    // Each end marker is tried on a freshly cleared buffer; the S1 record after it must stay
    // unread.
    for (const char* end : {"S9030000FC", "X9", "99"}) {
        buffer->clear();
        decode(hexconv::decodeMotorola, std::string("S1040010AB00\n") + end + "\nS1040020CD00\n");
        EXPECT_EQ(bytes(Bank::Low, 0x10, 1), (Bytes{0xAB})) << end;
        EXPECT_EQ(bytes(Bank::Low, 0x20, 1), (Bytes{0})) << end;
        EXPECT_EQ(highest(Bank::Low), 0x10u) << end;
    }
}

TEST_F(Decoding, TektronixRunsToTheEndAndCountZeroStoresNothing) {
    decode(hexconv::decodeTektronix,
           "/0100031C0a0b0cFF\n"
           "/00000000\n"
           "/0200021EddeeFF\n"
           "/FFFF0000\n");
    EXPECT_EQ(screen.text, "TEKTRONICS Hex to Binary converter\n");
    EXPECT_EQ(bytes(Bank::Low, 0x100, 3), (Bytes{0x0A, 0x0B, 0x0C}));
    EXPECT_EQ(bytes(Bank::Low, 0x200, 2), (Bytes{0xDD, 0xEE}));
    // The zero-count records at 0000 and FFFF store nothing and do not end decoding, so highest
    // stays at 0x201.
    EXPECT_EQ(highest(Bank::Low), 0x201u);
}

TEST_F(Decoding, EachDecoderStartsTheLowBankAfreshButKeepsTheHighBanksHighest) {
    state.highestOf(Bank::Low) = 0x1234;
    state.highestOf(Bank::High) = 0x40;
    // Even an empty text resets the low bank's highest to 0, while the high bank's value carries
    // over.
    decode(hexconv::decodeTektronix, "");
    EXPECT_EQ(highest(Bank::Low), 0u);
    EXPECT_EQ(highest(Bank::High), 0x40u);
}

// Hears what the decoders tell, as the check does.
class HeardRecords : public hexconv::StoreWatch {
  public:
    // Converts each report into a comparable HeardRecord; stored() calls are ignored here.
    void recordTaken(const image::RecordReport& report) override {
        heard.push_back(testsupport::heardRecord(report));
    }
    void stored(Bank, std::uint32_t, std::size_t) override {}
    std::vector<testsupport::HeardRecord> heard;
};

// The comment line, the Intel record after the end record and the Motorola "x" line produce no
// report; Tektronix records carry an empty type and are all taken as data, including count zero.
TEST_F(Decoding, DecodersTellEachRecordAsTheyTakeIt) {
    using image::RecordTaken;
    using Heard = testsupport::HeardRecord;
    struct Case {
        Decoder decoder;
        std::string text;
        std::vector<Heard> heard;
    } cases[] = {
        {hexconv::decodeIntel,
         "; no record\n:02001000AABB00\n:020000021000EC\n:0100200455AA\n:00000001FF\n:0100\n",
         {{"00", 0x10, 2, RecordTaken::AsData},
          {"02", 0, 0, RecordTaken::PassedOver},
          {"04", 0x20, 1, RecordTaken::AsData},
          {"01", 0, 0, RecordTaken::End}}},
        {hexconv::decodeMotorola,
         "S00600004844521B\nS1050100AABB00\nS2060001001122C0\nx\nS9030000FC\n",
         {{"0", 0, 3, RecordTaken::PassedOver},
          {"1", 0x100, 2, RecordTaken::AsData},
          {"2", 0, 2, RecordTaken::PassedOver},
          {"9", 0, 0, RecordTaken::End}}},
        {hexconv::decodeTektronix,
         "/00100203123400\n/00000000\n",
         {{"", 0x10, 2, RecordTaken::AsData}, {"", 0, 0, RecordTaken::AsData}}},
    };
    for (const auto& c : cases) {
        HeardRecords records;
        // Resetting the state per case clears highest values and bank choices left over from the
        // previous decoder before this case's watch is attached.
        state = hexconv::BankState{};
        state.watch = &records;
        decode(c.decoder, c.text);
        EXPECT_EQ(records.heard, c.heard) << c.text;
    }
}

}  // namespace
