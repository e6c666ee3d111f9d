#include "run_obj_download.h"

#include <string_view>

#include "input_file.h"

namespace loader {

bool runObjDownload(DownloadContext& context, std::uint16_t offset, ByteSelection selection) {
    InputFile file;
    ByteSender sender(context.link, selection, context.dryRun);
    sender.start(offset);
    bool opened = false;
    guardTransfer(context, [&] {
        opened = openDownload(context, file);
        if (!opened) return;
        for (int b = file.get(); b >= 0; b = file.get()) sender.send(static_cast<std::uint8_t>(b));
        context.link.EmuRelease();
    });
    if (!opened) return false;
    static constexpr std::string_view endMessages[] = {"END OF OBJ FILE", "END OF OBJ FILE EVEN",
                                                       "END OF OBJ FILE ODD"};
    context.console.write("\b");
    context.console.write(endMessages[static_cast<int>(selection)]);
    context.console.write("\n");
    writeCount(context, sender.bytesWritten());
    return true;
}

}  // namespace loader
