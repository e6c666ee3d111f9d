#pragma once

#include <cstdint>

namespace pc {

// The PC keyboard's codes for the keys the programs act on, as Console::readKey gives them.
namespace key {
inline constexpr std::uint8_t Extended = 0x00;  // the first of an extended key's two codes
inline constexpr std::uint8_t Backspace = 0x08;
inline constexpr std::uint8_t CtrlJ = 0x0A;  // line feed
inline constexpr std::uint8_t Enter = 0x0D;
inline constexpr std::uint8_t CtrlX = 0x18;
inline constexpr std::uint8_t CtrlZ = 0x1A;  // also the end of a DOS text file
inline constexpr std::uint8_t Escape = 0x1B;
}  // namespace key

// PC scan codes of the extended keys, delivered as 00H followed by the code.
namespace scan {
inline constexpr std::uint8_t F1 = 0x3B;
inline constexpr std::uint8_t F10 = 0x44;
inline constexpr std::uint8_t Home = 0x47;
inline constexpr std::uint8_t Up = 0x48;
inline constexpr std::uint8_t PageUp = 0x49;
inline constexpr std::uint8_t Left = 0x4B;
inline constexpr std::uint8_t Right = 0x4D;
inline constexpr std::uint8_t End = 0x4F;
inline constexpr std::uint8_t Down = 0x50;
inline constexpr std::uint8_t PageDown = 0x51;
inline constexpr std::uint8_t Insert = 0x52;
inline constexpr std::uint8_t Delete = 0x53;
inline constexpr std::uint8_t F11 = 0x85;  // the enhanced keyboard's
inline constexpr std::uint8_t F12 = 0x86;
}  // namespace scan

}  // namespace pc
