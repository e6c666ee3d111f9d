#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace loader {

// One byte a download puts into the board, at the address its write cycle stores it.
struct BoardWrite {
    std::uint16_t address;
    std::uint8_t value;
    bool operator==(const BoardWrite&) const = default;
};

// What the watch believes the board holds: the last value it put at each address, or nothing
// where it has put nothing. Only a belief: a board that lost power holds something else.
class BoardRecord {
  public:
    BoardRecord() { forget(); }

    // The board's contents are unknown again (a forced full load renews the record from scratch).
    void forget() { value_.fill(Unknown); }
    // The writes went out, in this order: the last one at an address is what it holds.
    void noteSent(std::span<const BoardWrite> writes);
    // The writes that make the board hold what a full load of `writes` would leave there: the
    // final value of every address the load writes, where it differs from the record, by address.
    std::vector<BoardWrite> deltaFor(std::span<const BoardWrite> writes) const;

  private:
    static constexpr std::int16_t Unknown = -1;
    std::array<std::int16_t, 65536> value_;
};

}  // namespace loader
