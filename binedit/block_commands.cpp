#include "block_commands.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "own_messages.h"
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

// The same after a failed read or write at `address` of a run that reaches up to `reach`, with the
// reason on an own line: most often another program cut the file shorter.
[[noreturn]] void endWithFileError(Session& session, const char* what, std::int64_t address,
                                   std::int64_t reach) {
    const int error = errno;
    const std::int64_t now = session.file.length();
    const std::string reason = now >= 0 && now < reach
                                   ? "the file is now " + std::to_string(now) + " bytes long"
                                   : std::string(std::strerror(error));
    session.screen.write(text::FileErrorSpaced);
    sayOwnLine(session, std::string("binedit: the ") + what + " failed at " + hexAddress(address) +
                            ": " + reason);
    throw pc::ProgramExit{pc::ExitFailure};
}

// A fill or move cut short by a signal says how far it got before the program ends. `first` to
// `last` is what is written; none when `first` > `last`. `lastDone` is the address written last.
void sayStoppedBySignal(Session& session, const char* what, std::int64_t first, std::int64_t last,
                        std::int64_t lastDone) {
    std::string line = std::string("binedit: the ") + what + " stopped at a signal; ";
    if (first > last)
        line += "nothing was written";
    else
        line += hexAddress(first) + " to " + hexAddress(last) +
                " are written, the last address done is " + hexAddress(lastDone);
    sayOwnLine(session, line);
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
    try {
        while (done < count) {
            const std::int64_t piece = std::min<std::int64_t>(count - done, buffer.size());
            const std::int64_t offset = downwards ? count - done - piece : done;
            std::size_t got = 0;
            // A short read: the file got shorter under us.
            if (!session.file.readAt(start + offset, buffer.data(), static_cast<std::size_t>(piece),
                                     got) ||
                got < static_cast<std::size_t>(piece) ||
                !session.file.writeAt(destination + offset, buffer.data(), got)) {
                session.screen.write(text::FileErrorSpaced);
                return;
            }
            done += piece;
            pc::throwIfSignalled();
        }
    } catch (const pc::ProgramExit& exit) {
        if (exit.status > 128) {
            const std::int64_t first = downwards ? destination + count - done : destination;
            const std::int64_t last = downwards ? destination + count - 1 : destination + done - 1;
            sayStoppedBySignal(session, "move", first, last, downwards ? first : last);
        }
        throw;
    }
}

void fillBlock(Session& session, std::int32_t start, std::int32_t end, std::uint8_t value) {
    if (start < 0) endWithFileError(session);
    const std::int64_t count = std::int64_t{end} - start + 1;
    std::vector<std::uint8_t> buffer(
        static_cast<std::size_t>(std::min<std::int64_t>(count, BlockSize)), value);
    std::int64_t done = 0;
    try {
        while (done < count) {
            const std::int64_t piece = std::min<std::int64_t>(count - done, buffer.size());
            if (!session.file.writeAt(start + done, buffer.data(), static_cast<std::size_t>(piece)))
                endWithFileError(session, "fill", start + done, start + done + piece);
            done += piece;
            pc::throwIfSignalled();
        }
    } catch (const pc::ProgramExit& exit) {
        if (exit.status > 128)
            sayStoppedBySignal(session, "fill", start, start + done - 1, start + done - 1);
        throw;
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
        // A short read: the file got shorter under us, and a sum of less than the range is no
        // answer.
        if (!session.file.readAt(start + done, buffer.data(), static_cast<std::size_t>(piece),
                                 got) ||
            got < static_cast<std::size_t>(piece))
            endWithFileError(session, "checksum", start + done, start + done + piece);
        sum += byteSum(buffer.data(), got);
        done += piece;
        pc::throwIfSignalled();
    }
    char line[8];
    std::snprintf(line, sizeof line, "\n%04X", static_cast<unsigned>(sum & 0xFFFF));
    session.screen.write(line);
}

}  // namespace binedit
