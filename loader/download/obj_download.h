#pragma once

#include <cstdint>

#include "download_frame.h"

namespace loader {

// A binary image into the board from the offset upwards; the even and odd members pack the selected
// bytes of the whole file into one run. True when the download ran to its count line.
bool DownloadObj(DownloadContext& context, std::uint16_t offset);
bool DownloadObjEven(DownloadContext& context, std::uint16_t offset);
bool DownloadObjOdd(DownloadContext& context, std::uint16_t offset);

}  // namespace loader
