/*
 * Recomputes the checksums of three record formats from their hex digits and words the faults a
 * check reports. Each sum function reads through StrictDigits, which keeps the first missing or
 * non-hex digit and reads every later one as 0. A broken record still yields sums, with its fault
 * beside them, and callers compare found with needed.
 */
#include "record_sums.h"

#include <cstdint>

#include "hex_digits.h"

namespace image {
namespace {

// Reads the digits of a record one after the other from a column on, and keeps the first fault;
// every digit after it reads as 0.
class StrictDigits {
  public:
    StrictDigits(std::string_view line, std::size_t column) : line_(line), column_(column) {}

    unsigned byte() {
        unsigned high = digit();
        unsigned low = digit();
        return high * 16 + low;
    }
    unsigned digit() {
        // After the first fault the column stops and every digit reads 0.
        if (fault_) return 0;
        if (column_ >= line_.size()) {
            fault_ = DigitFault{true, line_.size()};
            return 0;
        }
        int value = hexDigitValue(line_[column_]);
        if (value < 0) {
            fault_ = DigitFault{false, column_, line_[column_]};
            return 0;
        }
        ++column_;
        return static_cast<unsigned>(value);
    }
    const std::optional<DigitFault>& fault() const { return fault_; }

  private:
    std::string_view line_;
    std::size_t column_;
    std::optional<DigitFault> fault_;
};

std::string shown(char c) {
    auto u = static_cast<unsigned char>(c);
    // Control characters and bytes from 7FH up are written in hex, not quoted.
    if (u < 0x20 || u >= 0x7F) return "the byte " + hexByte(u) + "H";
    return std::string("'") + c + "'";
}

}  // namespace

RecordSum intelRecordSum(std::string_view line) {
    StrictDigits digits(line, 1);
    RecordSum result;
    result.count = digits.byte();
    unsigned sum = result.count;
    for (unsigned i = 0; i < 3 + result.count; ++i) sum += digits.byte();  // address, type, data
    result.found = digits.byte();
    result.fault = digits.fault();
    // This is the two's complement of the byte sum: count 02, address 00 00, type 00 and data 01
    // 02 sum to 05, which needs FBH.
    result.needed = (0x100 - (sum & 0xFF)) & 0xFF;
    return result;
}

RecordSum motorolaRecordSum(std::string_view line) {
    StrictDigits digits(line, 2);
    RecordSum result;
    result.count = digits.byte();
    unsigned sum = result.count;
    // The count covers the address, the data and the checksum.
    for (unsigned i = 1; i < result.count; ++i) sum += digits.byte();
    // A count of 0 leaves no checksum byte to read, so found is 0.
    result.found = result.count > 0 ? digits.byte() : 0;
    result.fault = digits.fault();
    // This is the one's complement: count 03 and address 00 00 sum to 03, which needs FCH.
    result.needed = ~sum & 0xFF;
    return result;
}

TektronixSums tektronixRecordSums(std::string_view line) {
    StrictDigits digits(line, 1);
    TektronixSums result;
    // The header sum adds its six digits one by one, not as bytes; the count is built from the
    // fifth and sixth of them.
    for (int i = 0; i < 6; ++i) {
        unsigned d = digits.digit();
        result.headerNeeded += d;
        if (i >= 4) result.count = result.count * 16 + d;
    }
    result.headerNeeded &= 0xFF;
    result.headerFound = digits.byte();
    for (unsigned i = 0; i < 2 * result.count; ++i) result.dataNeeded += digits.digit();
    result.dataNeeded &= 0xFF;
    result.dataFound = result.count > 0 ? digits.byte() : 0;
    result.fault = digits.fault();
    return result;
}

std::string digitFaultText(const DigitFault& fault) {
    // Fault columns count from 0. A bad digit is shown one further, counting from 1, and a missing
    // one names the line's length, which is its last column counted from 1.
    if (fault.missing)
        return "the record ends at column " + std::to_string(fault.column) +
               ", before the fields that its count calls for";
    return "column " + std::to_string(fault.column + 1) + " holds " + shown(fault.character) +
           ", which is no hex digit";
}

std::string checksumFaultText(unsigned found, unsigned needed) {
    return "checksum " + hexByte(static_cast<std::uint8_t>(found)) +
           "H does not match: the record's bytes call for " +
           hexByte(static_cast<std::uint8_t>(needed)) + "H";
}

}  // namespace image
