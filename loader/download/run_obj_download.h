#pragma once

#include <cstdint>

#include "download_frame.h"

namespace loader {

// The binary image download: every byte of the file is data. Returns why it stopped.
DownloadEnd runObjDownload(DownloadContext& context, std::uint16_t offset, ByteSelection selection);

}  // namespace loader
