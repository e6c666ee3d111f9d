#pragma once

#include <string>

#include "pc/console.h"

namespace loader {

// The three help pages, each after a screen clear, with a key wait after the first two.
void ShowHelp(pc::Console& console);

// The pages as text (for the screen and for tests): usage, then the two switch pages.
std::string usagePage();
std::string switchPage8K();
std::string switchPage32K();

}  // namespace loader
