#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "work_buffer.h"

namespace hexconv {

// A run of bank offsets that a line (or a few lines in a row) stored again over what earlier lines
// had stored there.
struct Overwrite {
    Bank bank;
    std::uint32_t firstOffset, lastOffset;
    std::uint32_t firstLine, lastLine;        // the lines that stored again
    std::uint32_t firstEarlier, lastEarlier;  // the lines whose bytes they replaced
};

// Offsets from first to last, both stored.
struct StoredRange {
    std::uint32_t first, last;
};

// Which line last stored each offset of the two banks, where stores fell on stored bytes, and
// the ranges stored. One number per offset, so a store costs a few instructions.
class StoreMap {
  public:
    StoreMap() : owner_(2 * BankSize, 0) {}

    void store(Bank bank, std::uint32_t offset, std::uint32_t line) {
        std::uint32_t& owner = owner_[static_cast<std::size_t>(bank) * BankSize + offset];
        if (owner != 0) noteOverwrite(bank, offset, line, owner);
        owner = line;
    }
    // The overwrites found so far, each run closed.
    std::vector<Overwrite> overwrites();
    std::vector<StoredRange> ranges(Bank bank) const;
    bool empty() const;

  private:
    void noteOverwrite(Bank bank, std::uint32_t offset, std::uint32_t line, std::uint32_t earlier);
    std::vector<std::uint32_t> owner_;  // line numbers from 1; 0 where nothing was stored
    std::optional<Overwrite> open_;
    std::vector<Overwrite> closed_;
};

}  // namespace hexconv
