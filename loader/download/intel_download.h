#pragma once

#include <cstdint>

#include "download_frame.h"

namespace loader {

// Intel HEX into the board: every data byte, or only those at even or odd destinations. Each
// returns why the download stopped.
DownloadEnd DownloadIntel(DownloadContext& context, std::uint16_t offset);
DownloadEnd DownloadIntelEven(DownloadContext& context, std::uint16_t offset);
DownloadEnd DownloadIntelOdd(DownloadContext& context, std::uint16_t offset);

}  // namespace loader
