#pragma once

#include <string>
#include <string_view>

namespace image {

// A file name as a report shows it: control characters (C0, DEL, and C1 both as raw bytes
// 80H-9FH and as UTF-8 U+0080-U+009F) as \xNN for each of their bytes, so that a name cannot move
// the cursor, clear the screen or split a report line; every other byte, UTF-8 included, as it is.
std::string shownName(std::string_view name);

}  // namespace image
