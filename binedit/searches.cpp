/*
 * Searches a range block by block. Each step reads its BlockSize positions plus the pattern's
 * length minus one bytes after them, so a match crossing a step boundary is still found. Hits go
 * to the screen after each step. hexToPattern turns the B command's hex text into a pattern for
 * this search.
 */
#include "searches.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "hex_numbers.h"
#include "pc/signals.h"

namespace binedit {
namespace {

// Hits are handed to the screen in pieces of this size, so an empty pattern over a big range does
// not pile up megabytes of addresses.
constexpr std::size_t HitsHandedOn = 64 * 1024;

void appendHit(std::string& out, std::int64_t position) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    // Like the dump lines, a hit shows only the low 24 bits of its address.
    auto low24 = static_cast<std::uint32_t>(position) & 0xFFFFFFu;
    out.push_back('\n');
    for (int shift = 20; shift >= 0; shift -= 4) out.push_back(Digits[(low24 >> shift) & 0xF]);
}

}  // namespace

void searchRange(Session& session, std::int32_t start, std::int32_t end, std::string_view pattern) {
    // A negative start is reported as a file error before anything is read.
    if (start < 0) {
        session.screen.write(text::FileErrorSpaced);
        return;
    }
    const std::int64_t fileLength = session.state.fileLength;
    const std::size_t n = pattern.size();
    // The block holds the positions of one step and the pattern's length behind them.
    std::vector<std::uint8_t> block(BlockSize + n);
    std::string hits;
    for (std::int64_t position = start; position <= end;) {
        // With BlockSize 100000H and the range 0 to 2FFFFFH, the steps are 0-FFFFFH,
        // 100000H-1FFFFFH and 200000H-2FFFFFH; the last step stops at end + 1.
        const std::int64_t stepEnd =
            std::min<std::int64_t>(std::int64_t{end} + 1, position + BlockSize);
        // With n = 3, the first step reads bytes 0 to 100001H, so a match starting at FFFFFH is
        // complete. The file's end cuts this shorter.
        const std::int64_t readEnd =
            std::min<std::int64_t>(fileLength, stepEnd - 1 + static_cast<std::int64_t>(n));
        std::size_t got = 0;
        // A short read: the file got shorter under us, and the places behind its end are unknown.
        if (readEnd > position &&
            (!session.file.readAt(position, block.data(),
                                  static_cast<std::size_t>(readEnd - position), got) ||
             got < static_cast<std::size_t>(readEnd - position))) {
            // Hits found before the error are still written, ahead of the message.
            session.screen.write(hits);
            session.screen.write(text::FileErrorSpaced);
            return;
        }
        const std::size_t positions = static_cast<std::size_t>(stepEnd - position);
        // An empty pattern counts every position of the step as a hit, flushing in pieces as it
        // goes.
        if (n == 0) {
            for (std::size_t i = 0; i < positions; ++i) {
                appendHit(hits, position + static_cast<std::int64_t>(i));
                if (hits.size() >= HitsHandedOn) {
                    session.screen.write(hits);
                    hits.clear();
                }
            }
        } else {
            const auto* data = block.data();
            std::size_t from = 0;
            // from + n <= got keeps memmem within the bytes read. Moving from to one past each hit
            // lets matches overlap, so "AA" in "AAA" is found at 0 and 1.
            while (from < positions && from + n <= got) {
                const void* found = memmem(data + from, got - from, pattern.data(), n);
                if (found == nullptr) break;
                std::size_t at =
                    static_cast<std::size_t>(static_cast<const std::uint8_t*>(found) - data);
                // A hit past this step's positions lies in the overlap bytes; the next step finds
                // it again as its own.
                if (at >= positions) break;
                appendHit(hits, position + static_cast<std::int64_t>(at));
                from = at + 1;
            }
        }
        session.screen.write(hits);
        hits.clear();
        position = stepEnd;
        // Checked once per step, so a signal ends a long search between blocks.
        pc::throwIfSignalled();
    }
}

std::string hexToPattern(std::string_view text) {
    std::string pattern;
    // Each pair goes through hexToWord, so a non-hex pair reads as 0 and ends the pattern. For
    // example "414" gives the bytes 41H and 04H, then the empty third pair ends it.
    for (std::size_t i = 0; i < 7; ++i) {
        std::string_view pair = 2 * i < text.size() ? text.substr(2 * i, 2) : std::string_view();
        auto value = static_cast<std::uint8_t>(hexToWord(pair));
        if (value == 0) break;
        pattern.push_back(static_cast<char>(value));
    }
    return pattern;
}

}  // namespace binedit
