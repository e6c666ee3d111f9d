#pragma once

#include <cstdint>
#include <string_view>

// The code page 437 box and block characters the programs draw, as the UTF-8 text a Linux terminal
// shows for them.
namespace pc::cp437 {

inline constexpr std::string_view DoubleTopLeft = "\u2554";      // C9H
inline constexpr std::string_view DoubleHorizontal = "\u2550";   // CDH
inline constexpr std::string_view DoubleTopRight = "\u2557";     // BBH
inline constexpr std::string_view DoubleVertical = "\u2551";     // BAH
inline constexpr std::string_view DoubleBottomLeft = "\u255A";   // C8H
inline constexpr std::string_view DoubleBottomRight = "\u255D";  // BCH
inline constexpr std::string_view TopLeft = "\u250C";            // DAH
inline constexpr std::string_view Horizontal = "\u2500";         // C4H
inline constexpr std::string_view TopRight = "\u2510";           // BFH
inline constexpr std::string_view Vertical = "\u2502";           // B3H
inline constexpr std::string_view TeeRight = "\u251C";           // C3H
inline constexpr std::string_view TeeLeft = "\u2524";            // B4H
inline constexpr std::string_view BottomLeft = "\u2514";         // C0H
inline constexpr std::string_view BottomRight = "\u2518";        // D9H
inline constexpr std::string_view UpperHalfBlock = "\u2580";     // DFH
inline constexpr std::string_view LowerHalfBlock = "\u2584";     // DCH

}  // namespace pc::cp437

namespace pc {

// The UTF-8 text a terminal shows for a code page 437 screen byte.
std::string_view cp437Glyph(std::uint8_t code);

}  // namespace pc
