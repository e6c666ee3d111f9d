#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace image {

// A run of addresses that a unit (a line, or a byte of a binary image) or a few units in a row
// wrote again over what earlier units had written there.
struct Overwrite {
    std::uint32_t firstAddress, lastAddress;
    // Units count lines or the bytes of an image, which may hold 4 GiB or more.
    std::uint64_t firstUnit, lastUnit;        // who wrote again
    std::uint64_t firstEarlier, lastEarlier;  // whose bytes they replaced
};

// Addresses from first to last, all written.
struct WrittenRange {
    std::uint32_t first, last;
};

// Which unit wrote each address of a memory last, where writes fell on written bytes, and the
// ranges written. One number per address: a write costs a few instructions, so that the checks
// keep up with large files. The memory may be cut into segments (hexconv's two banks) that no run
// crosses.
class OverwriteMap {
  public:
    // `unitStep`: how far apart the units of consecutive writes are when nothing lies between
    // them (1 for lines and for every byte of an image, 2 for the even or odd bytes of one).
    explicit OverwriteMap(std::uint32_t size, std::uint64_t unitStep = 1,
                          std::uint32_t segmentSize = 0)
        : unitStep_(unitStep),
          segmentSize_(segmentSize == 0 ? size : segmentSize),
          owner_(size, 0) {}

    // `unit` counts from 1; 0 stands for nothing written.
    void write(std::uint32_t address, std::uint64_t unit) {
        std::uint64_t& owner = owner_[address];
        if (owner != 0) {
            // Most overwrites go on the run before: a large file written twice over itself.
            if (open_ && address == open_->lastAddress + 1 && address % segmentSize_ != 0 &&
                follows(unit, open_->lastUnit) && follows(owner, open_->lastEarlier)) {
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
    // The written ranges of the addresses from `from` up to (not including) `end`.
    std::vector<WrittenRange> ranges(std::uint32_t from, std::uint32_t end) const;
    std::vector<WrittenRange> ranges() const { return ranges(0, size()); }
    bool empty() const;
    // Who wrote the address last; 0: nobody.
    std::uint64_t writerOf(std::uint32_t address) const { return owner_[address]; }
    std::uint32_t size() const { return static_cast<std::uint32_t>(owner_.size()); }

  private:
    void startOverwrite(std::uint32_t address, std::uint64_t unit, std::uint64_t earlier);
    bool follows(std::uint64_t unit, std::uint64_t last) const {
        return unit == last || unit == last + unitStep_;
    }
    std::uint64_t unitStep_;
    std::uint32_t segmentSize_;
    std::vector<std::uint64_t> owner_;
    std::optional<Overwrite> open_;
    std::vector<Overwrite> closed_;
};

}  // namespace image
