#include "block_commands.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "pc/program_exit.h"
#include "pc/signals.h"

namespace binedit {
namespace {

// The sum of a run of bytes, eight at a time: pairs of bytes are added into four 16-bit lanes of
// one 64-bit word, which are folded before they could overflow.
std::uint32_t byteSum(const std::uint8_t* bytes, std::size_t count) {
    constexpr std::uint64_t LowBytes = 0x00FF00FF00FF00FFull;
    constexpr std::size_t WordsPerFold = 128;  // 128 x 2 x 255 fits a 16-bit lane
    std::uint32_t sum = 0;
    std::size_t i = 0;
    while (count - i >= 8) {
        std::uint64_t lanes = 0;
        for (std::size_t w = 0; w < WordsPerFold && count - i >= 8; ++w, i += 8) {
            std::uint64_t word;
            std::memcpy(&word, bytes + i, 8);
            lanes += (word & LowBytes) + ((word >> 8) & LowBytes);
        }
        for (int lane = 0; lane < 4; ++lane)
            sum += static_cast<std::uint32_t>((lanes >> (16 * lane)) & 0xFFFF);
    }
    for (; i < count; ++i) sum += bytes[i];
    return sum;
}

[[noreturn]] void endWithFileError(Session& session) {
    session.screen.write(text::FileErrorSpaced);
    throw pc::ProgramExit{pc::ExitFailure};
}

}  // namespace

void moveBlock(Session& session, std::int32_t start, std::int32_t end, std::int32_t destination) {
    const std::int64_t count = std::int64_t{end} - start + 1;
    std::vector<std::uint8_t> buffer(
        static_cast<std::size_t>(std::min<std::int64_t>(count, BlockSize)));
    // A destination inside the source above its start would read bytes already overwritten when
    // copied upwards: copy from the top down then.
    const bool downwards = destination > start && destination <= end;
    std::int64_t done = 0;
    while (done < count) {
        const std::int64_t piece = std::min<std::int64_t>(count - done, buffer.size());
        const std::int64_t offset = downwards ? count - done - piece : done;
        std::size_t got = 0;
        if (!session.file.readAt(start + offset, buffer.data(), static_cast<std::size_t>(piece),
                                 got) ||
            !session.file.writeAt(destination + offset, buffer.data(), got)) {
            session.screen.write(text::FileErrorSpaced);
            return;
        }
        done += piece;
        pc::throwIfSignalled();
    }
}

void fillBlock(Session& session, std::int32_t start, std::int32_t end, std::uint8_t value) {
    if (start < 0) endWithFileError(session);
    const std::int64_t count = std::int64_t{end} - start + 1;
    std::vector<std::uint8_t> buffer(
        static_cast<std::size_t>(std::min<std::int64_t>(count, BlockSize)), value);
    for (std::int64_t done = 0; done < count;) {
        const std::int64_t piece = std::min<std::int64_t>(count - done, buffer.size());
        if (!session.file.writeAt(start + done, buffer.data(), static_cast<std::size_t>(piece)))
            endWithFileError(session);
        done += piece;
        pc::throwIfSignalled();
    }
}

void checksumRange(Session& session, std::int32_t start, std::int32_t end) {
    if (start < 0) endWithFileError(session);
    const std::int64_t count = std::int64_t{end} - start + 1;
    std::vector<std::uint8_t> buffer(
        static_cast<std::size_t>(std::min<std::int64_t>(count, BlockSize)));
    std::uint32_t sum = 0;
    for (std::int64_t done = 0; done < count;) {
        const std::int64_t piece = std::min<std::int64_t>(count - done, buffer.size());
        std::size_t got = 0;
        if (!session.file.readAt(start + done, buffer.data(), static_cast<std::size_t>(piece), got))
            endWithFileError(session);
        sum += byteSum(buffer.data(), got);
        if (got < static_cast<std::size_t>(piece)) break;
        done += piece;
        pc::throwIfSignalled();
    }
    char line[8];
    std::snprintf(line, sizeof line, "\n%04X", static_cast<unsigned>(sum & 0xFFFF));
    session.screen.write(line);
}

}  // namespace binedit
