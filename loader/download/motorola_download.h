#pragma once

#include <cstdint>

#include "download_frame.h"

namespace loader {

// Motorola S-records into the board, read with the 16-bit S1 layout; only S9 is told apart. Each
// returns why the download stopped.
DownloadEnd DownloadMotorola(DownloadContext& context, std::uint16_t offset);
DownloadEnd DownloadMotorolaEven(DownloadContext& context, std::uint16_t offset);
DownloadEnd DownloadMotorolaOdd(DownloadContext& context, std::uint16_t offset);

}  // namespace loader
