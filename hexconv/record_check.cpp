/*
 * Turns the image module's record sums into one line of text per format, giving a digit fault
 * before any checksum mismatch, and an empty string for a sound record.
 */
#include "record_check.h"

#include <cstdint>

#include "image/hex_digits.h"
#include "image/record_sums.h"

namespace hexconv {

std::string intelRecordFault(std::string_view line) {
    image::RecordSum sum = image::intelRecordSum(line);
    if (sum.fault) return image::digitFaultText(*sum.fault);
    return sum.found == sum.needed ? std::string()
                                   : image::checksumFaultText(sum.found, sum.needed);
}

std::string motorolaRecordFault(std::string_view line) {
    image::RecordSum sum = image::motorolaRecordSum(line);
    if (sum.fault) return image::digitFaultText(*sum.fault);
    // A count below 3 leaves no room for two address bytes and the checksum byte, so it is
    // reported before the sums are compared.
    if (sum.count < 3)
        return "count " + image::hexByte(static_cast<std::uint8_t>(sum.count)) +
               " leaves no room for the address and the checksum";
    return sum.found == sum.needed ? std::string()
                                   : image::checksumFaultText(sum.found, sum.needed);
}

std::string tektronixRecordFault(std::string_view line) {
    image::TektronixSums sums = image::tektronixRecordSums(line);
    if (sums.fault) return image::digitFaultText(*sums.fault);
    if (sums.headerFound != sums.headerNeeded)
        return "header " + image::checksumFaultText(sums.headerFound, sums.headerNeeded);
    // Only a record with data carries a data checksum, so a zero count skips that comparison.
    if (sums.count > 0 && sums.dataFound != sums.dataNeeded)
        return "data " + image::checksumFaultText(sums.dataFound, sums.dataNeeded);
    return {};
}

}  // namespace hexconv
