#include "overwrite_map.h"

#include <algorithm>

namespace image {

// Consecutive addresses stay one run while the units on both sides stay or go on by a step (see
// write): a block written twice is one finding, not one per record.
void OverwriteMap::startOverwrite(std::uint32_t address, std::uint64_t unit,
                                  std::uint64_t earlier) {
    if (open_) closed_.push_back(*open_);
    open_ = Overwrite{address, address, unit, unit, earlier, earlier};
}

std::vector<Overwrite> OverwriteMap::overwrites() {
    if (open_) closed_.push_back(*open_);
    open_.reset();
    std::vector<Overwrite> result;
    result.swap(closed_);
    return result;
}

std::vector<WrittenRange> OverwriteMap::ranges(std::uint32_t from, std::uint32_t end) const {
    std::vector<WrittenRange> result;
    for (std::uint32_t at = from; at < end;) {
        if (owner_[at] == 0) {
            ++at;
            continue;
        }
        std::uint32_t first = at;
        while (at < end && owner_[at] != 0) ++at;
        result.push_back({first, at - 1});
    }
    return result;
}

bool OverwriteMap::empty() const {
    return std::all_of(owner_.begin(), owner_.end(), [](std::uint64_t o) { return o == 0; });
}

}  // namespace image
