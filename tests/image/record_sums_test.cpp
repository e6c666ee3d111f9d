/*
 * Tests hex digit decoding and the checksums of Intel, Motorola and Tektronix records: each sum
 * gives the checksum found in the record beside the one its bytes call for, or the first fault
 * met, placed at a column counted from 1.
 */
#include "image/record_sums.h"

#include <gtest/gtest.h>

#include "image/hex_digits.h"

namespace {

TEST(HexDigits, EitherCaseAndNothingElse) {
    EXPECT_EQ(image::hexDigitValue('0'), 0);
    EXPECT_EQ(image::hexDigitValue('a'), 10);
    EXPECT_EQ(image::hexDigitValue('F'), 15);
    EXPECT_EQ(image::hexDigitValue('G'), -1);
    // A byte above 7FH is no digit either.
    EXPECT_EQ(image::hexDigitValue('\xC1'), -1);
    EXPECT_EQ(image::hexWord(0x01AF), "01AF");
}

TEST(RecordSums, SoundAndWrongChecksums) {
    // Bytes 03+00+30+00+02+33+7A sum to E2H, whose two's complement is 1EH, the record's last
    // field.
    image::RecordSum intel = image::intelRecordSum(":0300300002337A1E");
    EXPECT_FALSE(intel.fault);
    EXPECT_EQ(intel.found, intel.needed);
    image::RecordSum wrong = image::intelRecordSum(":0300300002337A1F");
    EXPECT_EQ(wrong.found, 0x1Fu);
    EXPECT_EQ(wrong.needed, 0x1Eu);
    EXPECT_EQ(image::checksumFaultText(wrong.found, wrong.needed),
              "checksum 1FH does not match: the record's bytes call for 1EH");

    image::RecordSum motorola =
        image::motorolaRecordSum("S1130000285F245F2212226A000424290008237C2A");
    EXPECT_FALSE(motorola.fault);
    EXPECT_EQ(motorola.found, motorola.needed);
}

TEST(RecordSums, TheFirstDigitFaultIsKept) {
    // The colon is column 1, so the G is column 7.
    image::RecordSum bad = image::intelRecordSum(":03003G0002337A1E");
    ASSERT_TRUE(bad.fault);
    EXPECT_EQ(image::digitFaultText(*bad.fault), "column 7 holds 'G', which is no hex digit");
    image::RecordSum shortLine = image::intelRecordSum(":0300300002");
    ASSERT_TRUE(shortLine.fault);
    EXPECT_EQ(image::digitFaultText(*shortLine.fault),
              "the record ends at column 11, before the fields that its count calls for");
    // The literal is split so that the escape ends at 01 and does not swallow the 3.
    image::RecordSum control = image::motorolaRecordSum(
        "S1\x01"
        "3");
    ASSERT_TRUE(control.fault);
    EXPECT_EQ(image::digitFaultText(*control.fault),
              "column 3 holds the byte 01H, which is no hex digit");
}

TEST(RecordSums, TektronixHeaderAndDataSums) {
    // Address 0010, count 02: header digits sum to 03H; data 1234 sums to 0AH.
    image::TektronixSums sound = image::tektronixRecordSums(
        "/00100203"
        "1234"
        "0A");
    EXPECT_FALSE(sound.fault);
    EXPECT_EQ(sound.headerFound, sound.headerNeeded);
    EXPECT_EQ(sound.dataFound, sound.dataNeeded);
    // Here the header's 04H is found where 03H is needed; the header and data sums are checked
    // apart.
    image::TektronixSums wrong = image::tektronixRecordSums(
        "/00100204"
        "1234"
        "0B");
    EXPECT_EQ(wrong.headerNeeded, 0x03u);
    EXPECT_EQ(wrong.headerFound, 0x04u);
    EXPECT_EQ(wrong.dataNeeded, 0x0Au);
}

}  // namespace
