#pragma once

#include <string>
#include <string_view>

namespace loader {

// What is wrong with a record's own digits, read strictly (every field there, every digit a hex
// digit), in words: the first fault found, or empty for a sound record. The download never looks:
// it reads a bad digit as 0 and takes no checksum, so a fault here means the board gets bytes that
// the file's maker did not write.

// `cut`: the line intake kept only the first 255 characters of a longer line; a record that ends
// there is named as cut.

// ":" count, address, type, data, checksum; the bytes from the count on sum to 00H.
std::string intelRecordFault(std::string_view line, bool cut);
// "S", type, count, address, data, checksum; the bytes from the count on sum to FFH.
std::string motorolaRecordFault(std::string_view line, bool cut);

}  // namespace loader
