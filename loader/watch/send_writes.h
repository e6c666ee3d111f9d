#pragma once

#include <span>

#include "board_record.h"
#include "loader/download/download_frame.h"

namespace loader {

// Puts the writes into the board as a download does: the release step, one paced write cycle for
// each in the order given, the release step. A signal or a lost port ends it as it ends a
// download (the board released where it can be, pc::ProgramExit).
void sendWrites(DownloadContext& context, std::span<const BoardWrite> writes);

}  // namespace loader
