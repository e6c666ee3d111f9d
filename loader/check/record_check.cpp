#include "record_check.h"

#include "loader/hex_text.h"

namespace loader {
namespace {

// Reads the digits of a record one after the other from a column on, and remembers the first
// fault: a field that the line does not hold, or a character that is no hex digit. Columns count
// from 1.
class StrictDigits {
  public:
    // `addressColumn`: where the four digits of the address begin, which the download reads
    // differently: a bad one ends the download instead of counting as 0.
    StrictDigits(std::string_view line, std::size_t column, std::size_t addressColumn)
        : line_(line), next_(column - 1), address_(addressColumn - 1) {}

    // Two digits as a byte; 0 once a fault was found.
    unsigned byte() {
        if (next_ + 2 <= line_.size()) {
            int high = hexDigitValue(line_[next_]);
            int low = hexDigitValue(line_[next_ + 1]);
            if ((high | low) >= 0) {
                next_ += 2;
                return static_cast<unsigned>(high * 16 + low);
            }
        }
        faultAt(next_);
        return 0;
    }
    bool faulty() const { return faulty_; }
    std::string fault() const {
        if (faultColumn_ >= line_.size())
            return "the record ends at column " + std::to_string(line_.size()) +
                   ", before the fields that its count calls for; the missing digits are read "
                   "as 0";
        return "column " + std::to_string(faultColumn_ + 1) + " holds " +
               shown(line_[faultColumn_]) + ", which is no hex digit" +
               (faultColumn_ >= address_ && faultColumn_ < address_ + 4 ? "" : "; it is read as 0");
    }

  private:
    void faultAt(std::size_t at) {
        if (faulty_) return;
        faulty_ = true;
        // The first of the two positions that is missing or no digit.
        faultColumn_ = at < line_.size() && hexDigitValue(line_[at]) >= 0 ? at + 1 : at;
        next_ = line_.size();
    }
    static std::string shown(char c) {
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x7F) return "the byte " + FormatHexByte(u) + "H";
        return std::string("'") + c + "'";
    }
    std::string_view line_;
    std::size_t next_;  // 0-based
    std::size_t address_;
    bool faulty_ = false;
    std::size_t faultColumn_ = 0;
};

std::string checksumFault(unsigned found, unsigned needed) {
    return "checksum " + FormatHexByte(static_cast<std::uint8_t>(found)) +
           "H does not match: the record's bytes call for " +
           FormatHexByte(static_cast<std::uint8_t>(needed)) + "H";
}

}  // namespace

std::string intelRecordFault(std::string_view line) {
    StrictDigits digits(line, 2, 4);
    unsigned count = digits.byte();
    unsigned sum = count;
    for (unsigned i = 0; i < 3 + count; ++i) sum += digits.byte();  // address, type, data
    unsigned checksum = digits.byte();
    if (digits.faulty()) return digits.fault();
    unsigned needed = (0x100 - (sum & 0xFF)) & 0xFF;
    return checksum == needed ? std::string() : checksumFault(checksum, needed);
}

std::string motorolaRecordFault(std::string_view line) {
    StrictDigits digits(line, 3, 5);
    unsigned count = digits.byte();
    unsigned sum = count;
    // The count covers the address, the data and the checksum.
    for (unsigned i = 1; i < count; ++i) sum += digits.byte();
    unsigned checksum = count > 0 ? digits.byte() : 0;
    if (digits.faulty()) return digits.fault();
    if (count < 3)
        return "count " + FormatHexByte(static_cast<std::uint8_t>(count)) +
               " leaves no room for the address and the checksum";
    unsigned needed = ~sum & 0xFF;
    return checksum == needed ? std::string() : checksumFault(checksum, needed);
}

}  // namespace loader
