#include "run_obj_download.h"

#include <string_view>

#include "input_file.h"

namespace loader {

// Sends every byte of the file as data through one ByteSender inside guardTransfer, and only after
// a completed transfer writes the end message for the selection and the count line.
DownloadEnd runObjDownload(DownloadContext& context, std::uint16_t offset,
                           ByteSelection selection) {
    InputFile file;
    ByteSender sender(context.link, selection, context.dryRun);
    // Started once, so the even and odd parity runs over the whole file, with the first byte's
    // destination at the offset.
    sender.start(offset);
    DownloadEnd end = guardTransfer(context, [&]() -> DownloadEnd {
        if (auto notOpened = openDownload(context, file)) return *notOpened;
        for (int b = file.get(); b >= 0; b = file.get()) sender.send(static_cast<std::uint8_t>(b));
        context.link.EmuRelease();
        return {};
    });
    if (!end.completed()) return end;
    static constexpr std::string_view endMessages[] = {"END OF OBJ FILE", "END OF OBJ FILE EVEN",
                                                       "END OF OBJ FILE ODD"};
    context.console.write("\b");
    // The index follows ByteSelection's order: All, Even, Odd.
    context.console.write(endMessages[static_cast<int>(selection)]);
    context.console.write("\n");
    writeCount(context, sender.bytesWritten());
    return end;
}

}  // namespace loader
