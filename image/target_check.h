#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "check_report.h"
#include "target.h"

namespace image {

// What a check has seen written into the memory that the target holds: the board's addresses for
// the loader, the output image's bytes for hexconv.
class WrittenMemory {
  public:
    virtual ~WrittenMemory() = default;
    virtual std::uint32_t size() const = 0;
    // Who wrote the byte at `address` last (a line, or a byte of an image, from 1); 0: nobody.
    virtual std::uint64_t writerOf(std::uint32_t address) const = 0;
    virtual std::uint8_t byteAt(std::uint32_t address) const = 0;
};

// What the target adds to a report: the lines before the findings (the chip, the board and the
// window, the two switch rows, the processor's start) and the findings (bytes beyond the window,
// one a run; nothing inside it; a vector or start address not written).
struct TargetReport {
    std::vector<std::string> lines;
    std::vector<Finding> findings;
};

// `unitsNamed(first, last)`: "line 3", "lines 3-9", "bytes 0-4095"; `verb`: what the units do
// with bytes, in the plural ("write" for the loader, "store" for hexconv).
using UnitsNamed = std::function<std::string(std::uint64_t first, std::uint64_t last)>;
TargetReport checkTarget(const Target& target, const WrittenMemory& memory,
                         const UnitsNamed& unitsNamed, std::string_view verb = "write");

// The first written byte at or past the end of the chip (the lowest address), with its writer;
// none when every written byte lies within it. hexconv refuses such an image for --chip.
struct BeyondChip {
    std::uint32_t address;
    std::uint64_t writer;
};
std::optional<BeyondChip> firstBeyondChip(const Target& target, const WrittenMemory& memory);

// "OFF OFF OFF ON ON OFF OFF ON": a switch's positions 1 to 8.
std::string switchWords(std::string_view positions);

// Four upper-case hex digits and H, more for an address past FFFFH: "7FFCH", "10000H".
std::string hexAddress(std::uint32_t address);

}  // namespace image
