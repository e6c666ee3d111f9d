#include "board_record.h"

namespace loader {

void BoardRecord::noteSent(std::span<const BoardWrite> writes) {
    for (const BoardWrite& w : writes) value_[w.address] = w.value;
}

std::vector<BoardWrite> BoardRecord::deltaFor(std::span<const BoardWrite> writes) const {
    // The version's own final image first: a file that writes an address twice leaves its last
    // value there.
    std::array<std::int16_t, 65536> image;
    image.fill(Unknown);
    for (const BoardWrite& w : writes) image[w.address] = w.value;
    std::vector<BoardWrite> delta;
    for (std::size_t a = 0; a < image.size(); ++a)
        if (image[a] != Unknown && image[a] != value_[a])
            delta.push_back({static_cast<std::uint16_t>(a), static_cast<std::uint8_t>(image[a])});
    return delta;
}

}  // namespace loader
