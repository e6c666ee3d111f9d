#include "obj_download.h"

#include "run_obj_download.h"

namespace loader {

bool DownloadObj(DownloadContext& context, std::uint16_t offset) {
    return runObjDownload(context, offset, ByteSelection::All);
}

bool DownloadObjEven(DownloadContext& context, std::uint16_t offset) {
    return runObjDownload(context, offset, ByteSelection::Even);
}

bool DownloadObjOdd(DownloadContext& context, std::uint16_t offset) {
    return runObjDownload(context, offset, ByteSelection::Odd);
}

}  // namespace loader
