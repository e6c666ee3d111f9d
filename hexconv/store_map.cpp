#include "store_map.h"

#include <algorithm>

namespace hexconv {

void StoreMap::noteOverwrite(Bank bank, std::uint32_t offset, std::uint32_t line,
                             std::uint32_t earlier) {
    // Consecutive offsets stay one run while the lines on both sides stay the same or go on by
    // one: a block of records written twice is one finding, not one per record.
    if (open_ && open_->bank == bank && offset == open_->lastOffset + 1 &&
        (line == open_->lastLine || line == open_->lastLine + 1) &&
        (earlier == open_->lastEarlier || earlier == open_->lastEarlier + 1)) {
        open_->lastOffset = offset;
        open_->lastLine = line;
        open_->lastEarlier = earlier;
        return;
    }
    if (open_) closed_.push_back(*open_);
    open_ = Overwrite{bank, offset, offset, line, line, earlier, earlier};
}

std::vector<Overwrite> StoreMap::overwrites() {
    if (open_) closed_.push_back(*open_);
    open_.reset();
    std::vector<Overwrite> result;
    result.swap(closed_);
    return result;
}

std::vector<StoredRange> StoreMap::ranges(Bank bank) const {
    std::vector<StoredRange> result;
    const std::uint32_t* owner = owner_.data() + static_cast<std::size_t>(bank) * BankSize;
    for (std::uint32_t at = 0; at < BankSize;) {
        if (owner[at] == 0) {
            ++at;
            continue;
        }
        std::uint32_t first = at;
        while (at < BankSize && owner[at] != 0) ++at;
        result.push_back({first, at - 1});
    }
    return result;
}

bool StoreMap::empty() const {
    return std::all_of(owner_.begin(), owner_.end(), [](std::uint32_t o) { return o == 0; });
}

}  // namespace hexconv
