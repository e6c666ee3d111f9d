#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace image {

// The two boards, each with its own DIP switch settings.
enum class Board { Plus8 = 0, Plus32 = 1 };
inline constexpr std::size_t BoardCount = 2;

// Positions 1 to 8 of the board's two DIP switches, position 1 first: '1' ON, '0' OFF.
struct SwitchSetting {
    std::string_view sw1;
    std::string_view sw2;
};

// A memory chip the board can stand in for: its name, its size in KiB and the switch setting for
// it on each board.
struct MemoryChip {
    std::string_view name;
    unsigned sizeKiB;
    std::array<SwitchSetting, BoardCount> settings;

    std::uint32_t sizeBytes() const { return sizeKiB * 1024u; }
    const SwitchSetting& settingOn(Board board) const {
        return settings[static_cast<std::size_t>(board)];
    }
};

// The chips in the order the help page lists them.
extern const std::array<MemoryChip, 8> MemoryChips;

// "2764 (8K)": how the switch table names a chip.
std::string chipLabel(const MemoryChip& chip);

}  // namespace image
