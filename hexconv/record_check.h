#pragma once

#include <string>
#include <string_view>

namespace hexconv {

// What is wrong with a record's own digits, read strictly (every digit of every field a hex digit,
// every field there), in words: the first fault found, or empty for a sound record. The decoders
// never look at these; the check does, since a fault here means the stored bytes are not those the
// file's maker wrote.

// ":" count, address, type, data, checksum; the bytes from the count on sum to 00H.
std::string intelRecordFault(std::string_view line);
// "S", type, count, address, data, checksum; the bytes from the count on sum to FFH.
std::string motorolaRecordFault(std::string_view line);
// "/", address, count, the header checksum (the sum of the six digits before it), data and, when
// there is data, the data checksum (the sum of the data digits).
std::string tektronixRecordFault(std::string_view line);

}  // namespace hexconv
