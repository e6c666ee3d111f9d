/*
 * Turns the strict reading of a record by image::intelRecordSum or motorolaRecordSum into the
 * words of a finding. It adds how the download itself treats each fault: a bad digit is read as 0,
 * a cut line's missing digits are read as 0, and a bad digit in the address field is left without
 * that note.
 */
#include "record_check.h"

#include "image/record_sums.h"
#include "loader/hex_text.h"

namespace loader {
namespace {

// The download reads a bad digit as 0, except in the address field (0-based `addressColumn`, four
// digits), where it stops instead; the words say so.
std::string loaderFault(const image::DigitFault& fault, std::size_t addressColumn, bool cut) {
    std::string text = image::digitFaultText(fault);
    if (fault.missing && cut)
        return "the line is longer than 255 characters and the download keeps only the first "
               "255: " +
               text + "; the missing digits are read as 0";
    if (fault.missing) return text + "; the missing digits are read as 0";
    // The address field starts after the mark and the two count digits, so it is column 3 for
    // Intel and column 4 for Motorola (after "S" and the type digit).
    bool inAddress = fault.column >= addressColumn && fault.column < addressColumn + 4;
    return inAddress ? text : text + "; it is read as 0";
}

}  // namespace

std::string intelRecordFault(std::string_view line, bool cut) {
    image::RecordSum sum = image::intelRecordSum(line);
    if (sum.fault) return loaderFault(*sum.fault, 3, cut);
    return sum.found == sum.needed ? std::string()
                                   : image::checksumFaultText(sum.found, sum.needed);
}

std::string motorolaRecordFault(std::string_view line, bool cut) {
    image::RecordSum sum = image::motorolaRecordSum(line);
    if (sum.fault) return loaderFault(*sum.fault, 4, cut);
    // The count covers a two-byte address and the checksum, so a count below 3 cannot hold them.
    if (sum.count < 3)
        return "count " + FormatHexByte(static_cast<std::uint8_t>(sum.count)) +
               " leaves no room for the address and the checksum";
    return sum.found == sum.needed ? std::string()
                                   : image::checksumFaultText(sum.found, sum.needed);
}

}  // namespace loader
