#include "write_map.h"

namespace loader {

// Consecutive addresses stay one run while the units on both sides stay or go on by a step (see
// write): a block written twice is one finding, not one per record.
void WriteMap::startOverwrite(std::uint16_t address, std::uint32_t unit, std::uint32_t earlier) {
    if (open_) closed_.push_back(*open_);
    open_ = Overwrite{address, address, unit, unit, earlier, earlier};
}

std::vector<Overwrite> WriteMap::overwrites() {
    if (open_) closed_.push_back(*open_);
    open_.reset();
    std::vector<Overwrite> result;
    result.swap(closed_);
    return result;
}

std::vector<WrittenRange> WriteMap::ranges() const {
    std::vector<WrittenRange> result;
    for (std::uint32_t at = 0; at < owner_.size();) {
        if (owner_[at] == 0) {
            ++at;
            continue;
        }
        std::uint32_t first = at;
        while (at < owner_.size() && owner_[at] != 0) ++at;
        result.push_back({static_cast<std::uint16_t>(first), static_cast<std::uint16_t>(at - 1)});
    }
    return result;
}

}  // namespace loader
