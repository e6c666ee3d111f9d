#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "pc/pc_screen.h"

namespace binedit {

inline constexpr std::size_t FileNameCapacity = 50;
inline constexpr std::size_t CommandLineCapacity = 128;

// Reads a line from the keyboard, echoing what it keeps: at most capacity - 1 characters (a bell
// for each further one), Backspace takes one back, ESC gives the one-character line ESC, extended
// keys are dropped, Enter ends the line and is not echoed. Nothing at the end of input.
std::optional<std::string> readLine(pc::PcScreen& screen, std::size_t capacity);

}  // namespace binedit
