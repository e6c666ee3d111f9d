#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace loader {

// A run of addresses that a line (or a few lines in a row) wrote again over what earlier lines had
// written there. For a binary image the units are the file's bytes instead of lines.
struct Overwrite {
    std::uint16_t firstAddress, lastAddress;
    std::uint32_t firstUnit, lastUnit;        // who wrote again
    std::uint32_t firstEarlier, lastEarlier;  // whose bytes they replaced
};

// Addresses from first to last, all written.
struct WrittenRange {
    std::uint16_t first, last;
};

// Which unit (a line, or a byte of an image) wrote each of the 65,536 addresses last, where writes
// fell on written bytes, and the ranges written. One number per address: a write costs a few
// instructions, so that the check keeps up with large files.
class WriteMap {
  public:
    // `unitStep`: how far apart the units of consecutive writes are when nothing lies between
    // them (1 for lines and for every byte of an image, 2 for the even or odd bytes of one).
    explicit WriteMap(std::uint32_t unitStep = 1) : unitStep_(unitStep), owner_(65536, 0) {}

    // `unit` counts from 1; 0 stands for nothing written.
    void write(std::uint16_t address, std::uint32_t unit) {
        std::uint32_t& owner = owner_[address];
        if (owner != 0) {
            // Most overwrites go on the run before: a large file written twice over itself.
            if (open_ && address == open_->lastAddress + 1 && follows(unit, open_->lastUnit) &&
                follows(owner, open_->lastEarlier)) {
                open_->lastAddress = address;
                open_->lastUnit = unit;
                open_->lastEarlier = owner;
            } else {
                startOverwrite(address, unit, owner);
            }
        }
        owner = unit;
    }
    // The overwrites found so far, each run closed.
    std::vector<Overwrite> overwrites();
    std::vector<WrittenRange> ranges() const;

  private:
    void startOverwrite(std::uint16_t address, std::uint32_t unit, std::uint32_t earlier);
    bool follows(std::uint32_t unit, std::uint32_t last) const {
        return unit == last || unit == last + unitStep_;
    }
    std::uint32_t unitStep_;
    std::vector<std::uint32_t> owner_;
    std::optional<Overwrite> open_;
    std::vector<Overwrite> closed_;
};

}  // namespace loader
