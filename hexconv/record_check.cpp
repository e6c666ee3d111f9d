#include "record_check.h"

#include <cstdint>
#include <cstdio>

#include "read_hex_field.h"

namespace hexconv {
namespace {

std::string hexByte(unsigned value) {
    char text[4];
    std::snprintf(text, sizeof text, "%02X", value & 0xFFu);
    return text;
}

// Reads the digits of a record one after the other from a column on, and remembers the first
// fault: a field that the line does not hold, or a character that is no hex digit.
class StrictDigits {
  public:
    StrictDigits(std::string_view line, std::size_t column) : line_(line), column_(column) {}

    // Two digits as a byte; 0 once a fault was found.
    unsigned byte() {
        unsigned high = digit();
        unsigned low = digit();
        return high * 16 + low;
    }
    unsigned digit() {
        if (!fault_.empty()) return 0;
        if (column_ >= line_.size()) {
            fault_ = "the record ends at column " + std::to_string(line_.size()) +
                     ", before the fields that its count calls for";
            return 0;
        }
        int value = hexDigitValue(line_[column_]);
        if (value < 0) {
            fault_ = "column " + std::to_string(column_ + 1) + " holds " + shown(line_[column_]) +
                     ", which is no hex digit";
            return 0;
        }
        ++column_;
        return static_cast<unsigned>(value);
    }
    const std::string& fault() const { return fault_; }

  private:
    static std::string shown(char c) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x7F) return "the byte " + hexByte(u) + "H";
        return std::string("'") + c + "'";
    }
    std::string_view line_;
    std::size_t column_;
    std::string fault_;
};

std::string checksumFault(unsigned found, unsigned needed) {
    return "checksum " + hexByte(found) + "H does not match: the record's bytes call for " +
           hexByte(needed) + "H";
}

}  // namespace

std::string intelRecordFault(std::string_view line) {
    StrictDigits digits(line, 1);
    unsigned count = digits.byte();
    unsigned sum = count;
    for (unsigned i = 0; i < 3 + count; ++i) sum += digits.byte();  // address, type, data
    unsigned checksum = digits.byte();
    if (!digits.fault().empty()) return digits.fault();
    unsigned needed = (0x100 - (sum & 0xFF)) & 0xFF;
    return checksum == needed ? std::string() : checksumFault(checksum, needed);
}

std::string motorolaRecordFault(std::string_view line) {
    StrictDigits digits(line, 2);
    unsigned count = digits.byte();
    unsigned sum = count;
    // The count covers the address, the data and the checksum.
    for (unsigned i = 1; i < count; ++i) sum += digits.byte();
    unsigned checksum = count > 0 ? digits.byte() : 0;
    if (!digits.fault().empty()) return digits.fault();
    if (count < 3)
        return "count " + hexByte(count) + " leaves no room for the address and the checksum";
    unsigned needed = ~sum & 0xFF;
    return checksum == needed ? std::string() : checksumFault(checksum, needed);
}

std::string tektronixRecordFault(std::string_view line) {
    StrictDigits digits(line, 1);
    unsigned headerSum = 0;
    unsigned count = 0;
    for (int i = 0; i < 6; ++i) {
        unsigned d = digits.digit();
        headerSum += d;
        if (i >= 4) count = count * 16 + d;
    }
    unsigned headerChecksum = digits.byte();
    unsigned dataSum = 0;
    for (unsigned i = 0; i < 2 * count; ++i) dataSum += digits.digit();
    unsigned dataChecksum = count > 0 ? digits.byte() : 0;
    if (!digits.fault().empty()) return digits.fault();
    if (headerChecksum != (headerSum & 0xFF))
        return "header " + checksumFault(headerChecksum, headerSum);
    if (count > 0 && dataChecksum != (dataSum & 0xFF))
        return "data " + checksumFault(dataChecksum, dataSum);
    return {};
}

}  // namespace hexconv
