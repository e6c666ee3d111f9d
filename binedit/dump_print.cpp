/*
 * Lists the file's bytes as 16-byte hex lines for D and P. One walk, listRange, reads the range
 * block by block, formats each line with appendHexLine and hands it to a sink: the screen for
 * dumpRange, and for printRange a printer opened at the first piece. The header always goes to the
 * screen, and ESC between full lines ends either listing early.
 */
#include "dump_print.h"

#include <algorithm>
#include <string>
#include <vector>

#include "hex_line.h"
#include "pc/key_codes.h"
#include "pc/signals.h"

namespace binedit {
namespace {

using pc::key::Escape;

// True when ESC was pressed; other waiting keys are dropped.
bool escapePressed(pc::PcScreen& screen) {
    // One waiting key is read per check; any key other than ESC is used up and lost.
    if (!screen.keyWaiting()) return false;
    auto key = screen.readKey();
    return key && *key == Escape;
}

// The common walk of dump and print: every "\n" and line goes to `emit`.
template <typename Emit>
void listRange(Session& session, std::int32_t start, std::int32_t end, const char* header,
               Emit emit) {
    session.screen.write(header);
    // The start is rounded down to its 16-byte line: 105H becomes 100H. An end below that line
    // makes count 0, so only the header and a closing "\n" appear.
    const std::int64_t first = static_cast<std::int64_t>(start) & ~std::int64_t{15};
    const std::int64_t count = std::max<std::int64_t>(0, std::int64_t{end} - first + 1);
    if (first < 0) {
        session.screen.write(text::FileErrorSpaced);
        return;
    }
    // At least 16 bytes even for a short range, at most BlockSize.
    std::vector<std::uint8_t> block(
        std::min<std::int64_t>(BlockSize, std::max<std::int64_t>(count, 16)));
    std::string line;
    std::int64_t address = first;
    std::int64_t left = count;
    while (left > 0) {
        std::size_t want = static_cast<std::size_t>(std::min<std::int64_t>(left, block.size()));
        std::size_t got = 0;
        // The callers clamp the end to the length, so a short read means the file got shorter
        // under us.
        if (!session.file.readAt(address, block.data(), want, got) || got < want) {
            session.screen.write(text::FileErrorSpaced);
            return;
        }
        // A signal ends the listing with pc::ProgramExit between blocks.
        pc::throwIfSignalled();
        for (std::size_t offset = 0; offset < want; offset += 16) {
            int n = static_cast<int>(std::min<std::size_t>(16, want - offset));
            line.assign(1, '\n');
            appendHexLine(line, address, block.data() + offset, n);
            emit(line);
            address += n;
            left -= n;
            // The key test follows full lines only.
            if (n == 16 && escapePressed(session.screen)) {
                emit("\n");
                return;
            }
        }
    }
    emit("\n");
}

}  // namespace

void dumpRange(Session& session, std::int32_t start, std::int32_t end) {
    listRange(session, start, end, "\nPress <ESC> to terminate display \n",
              [&](std::string_view piece) { session.screen.write(piece); });
}

void printRange(Session& session, std::int32_t start, std::int32_t end) {
    std::unique_ptr<pc::ByteSink> printer;
    bool unreachable = false;
    listRange(session, start, end, "\nPress <ESC> to terminate printing \n",
              [&](std::string_view piece) {
                  if (unreachable) return;
                  // Opened at the first piece; the sink is destroyed when printRange returns,
                  // which hands the listing on. When no printer can be reached the error is shown
                  // once and the other pieces are dropped.
                  if (!printer) printer = session.openPrinter();
                  if (!printer) {
                      unreachable = true;
                      session.screen.write(text::FileErrorSpaced);
                      return;
                  }
                  printer->writeBytes(piece);
              });
}

}  // namespace binedit
