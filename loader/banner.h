#pragma once

#include <string>
#include <string_view>

#include "pc/console.h"

namespace loader {

// The start-up box, written at the cursor before the command line is looked at.
void writeBanner(pc::Console& console);

// A line of the double-lined box: the border around exactly 42 columns of text.
std::string boxTop();
std::string boxRow(std::string_view text42);
std::string boxBottom();

}  // namespace loader
