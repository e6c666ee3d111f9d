#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace image {

// The first digit of a record, read strictly, that is missing or no hex digit.
struct DigitFault {
    bool missing;           // the line ends before the fields its count calls for
    std::size_t column;     // 0-based: where the line ends, or the character that is no digit
    char character = '\0';  // that character
};

// A record's digits read strictly (every field there, every digit a hex digit) and its sum. When
// `fault` is set the sums mean nothing.
struct RecordSum {
    std::optional<DigitFault> fault;
    unsigned count = 0;
    unsigned found = 0;   // the record's checksum
    unsigned needed = 0;  // what its bytes call for
};

// ":" count, address, type, data, checksum; the bytes from the count on sum to 00H.
RecordSum intelRecordSum(std::string_view line);
// "S", type, count, address, data, checksum; the bytes from the count on sum to FFH.
RecordSum motorolaRecordSum(std::string_view line);

// "/", address, count, the header checksum (the sum of the six digits before it), data and, when
// there is data, the data checksum (the sum of the data digits).
struct TektronixSums {
    std::optional<DigitFault> fault;
    unsigned count = 0;
    unsigned headerFound = 0, headerNeeded = 0;
    unsigned dataFound = 0, dataNeeded = 0;
};
TektronixSums tektronixRecordSums(std::string_view line);

// The words both checks use: "column 5 holds 'G', which is no hex digit", "the record ends at
// column 9, before the fields that its count calls for", "checksum 12H does not match: the
// record's bytes call for 34H".
std::string digitFaultText(const DigitFault& fault);
std::string checksumFaultText(unsigned found, unsigned needed);

}  // namespace image
