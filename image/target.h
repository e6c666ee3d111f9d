#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "memory_chips.h"

namespace image {

// An interrupt or reset vector: two bytes that end `fromTop` bytes below the top of the chip.
struct CpuVector {
    std::string_view name;  // "reset", "NMI"
    std::uint32_t fromTop;  // 4 for the 6502's reset vector at FFFCH of a 64K map
};

// A processor the checks know: where it starts after a reset. One that starts at the chip's
// address 0000H has no vectors; the others read the reset address from a vector at the top.
struct Cpu {
    std::string_view name;
    bool littleEndian;  // the vectors' byte order
    std::size_t vectorCount;
    std::array<CpuVector, 4> vectors;
    std::size_t resetVector;  // which of the vectors is the reset vector

    bool vectorsAtTop() const { return vectorCount > 0; }
};

extern const std::array<Cpu, 7> Cpus;

// What --chip, --board and --cpu tell a check: the memory the board stands in for, the board,
// and the processor that will run the image.
struct Target {
    const MemoryChip* chip = nullptr;
    Board board = Board::Plus32;
    const Cpu* cpu = nullptr;

    bool given() const { return chip != nullptr || cpu != nullptr; }
    // The addresses the board holds for the chip, from 0000H: the chip's size, at most 8K on the
    // Plus 8 (which sets a 27128 or 27256 as a 2764). 0 without a chip.
    std::uint32_t windowSize() const;
};

// The target that the values of --chip, --board and --cpu (each absent or given) name, or the
// reason it cannot be had, in a few words for the line on standard error: an unknown name, --cpu
// for a processor with vectors at the top without --chip, --board without --chip.
struct TargetChoice {
    std::optional<Target> target;
    std::string refusal;
};
TargetChoice targetNamed(const std::optional<std::string>& chip,
                         const std::optional<std::string>& board,
                         const std::optional<std::string>& cpu);

// "VELMIR Plus 8", "VELMIR Plus 32"
std::string_view boardName(Board board);

}  // namespace image
