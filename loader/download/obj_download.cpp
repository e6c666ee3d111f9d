/*
 * Maps the three binary image downloads onto runObjDownload, each with its own byte selection and
 * the same offset.
 */
#include "obj_download.h"

#include "run_obj_download.h"

namespace loader {

DownloadEnd DownloadObj(DownloadContext& context, std::uint16_t offset) {
    return runObjDownload(context, offset, ByteSelection::All);
}

DownloadEnd DownloadObjEven(DownloadContext& context, std::uint16_t offset) {
    return runObjDownload(context, offset, ByteSelection::Even);
}

DownloadEnd DownloadObjOdd(DownloadContext& context, std::uint16_t offset) {
    return runObjDownload(context, offset, ByteSelection::Odd);
}

}  // namespace loader
