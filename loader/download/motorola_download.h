#pragma once

#include <cstdint>

#include "download_frame.h"

namespace loader {

// Motorola S-records into the board, read with the 16-bit S1 layout; only S9 is told apart. True
// when the download ran to its count line.
bool DownloadMotorola(DownloadContext& context, std::uint16_t offset);
bool DownloadMotorolaEven(DownloadContext& context, std::uint16_t offset);
bool DownloadMotorolaOdd(DownloadContext& context, std::uint16_t offset);

}  // namespace loader
