#pragma once

#include <cstdint>

#include "download_frame.h"

namespace loader {

// A binary image into the board from the offset upwards; the even and odd members pack the selected
// bytes of the whole file into one run. Each returns why the download stopped.
DownloadEnd DownloadObj(DownloadContext& context, std::uint16_t offset);
DownloadEnd DownloadObjEven(DownloadContext& context, std::uint16_t offset);
DownloadEnd DownloadObjOdd(DownloadContext& context, std::uint16_t offset);

}  // namespace loader
