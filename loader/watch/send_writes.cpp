/*
 * Sends the writes inside guardTransfer: a release, each write in order, then another release, so
 * it ends as a download ends.
 */
#include "send_writes.h"

namespace loader {

void sendWrites(DownloadContext& context, std::span<const BoardWrite> writes) {
    guardTransfer(context, [&] {
        context.link.EmuRelease();
        for (const BoardWrite& w : writes) context.link.EmuWrite(w.address, w.value);
        context.link.EmuRelease();
        return DownloadEnd{};
    });
}

}  // namespace loader
