#pragma once

#include <cstdint>

#include "download_frame.h"

namespace loader {

// Intel HEX into the board: every data byte, or only those at even or odd destinations. True when
// the download ran to its count line.
bool DownloadIntel(DownloadContext& context, std::uint16_t offset);
bool DownloadIntelEven(DownloadContext& context, std::uint16_t offset);
bool DownloadIntelOdd(DownloadContext& context, std::uint16_t offset);

}  // namespace loader
