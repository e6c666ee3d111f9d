#pragma once

#include <string>
#include <vector>

#include "board_record.h"
#include "image/target.h"
#include "loader/dispatch.h"
#include "loader/loader_state.h"

namespace loader {

// What one version of the watched file is, as the loader's own code reads it.
struct VersionReading {
    std::vector<BoardWrite> writes;     // what a full download of it writes, in order
    std::vector<std::string> findings;  // --check's findings, one a line ("line 9: ...")
    bool complete = true;  // a hex file's end record was read (an image is always complete)
};

// Reads the copy at `copyPath` of the file that `request` names, with its format, offset and byte
// selection, in one dry run of the download's own code: --check's listens and gives the findings,
// and the bytes the download writes are noted beside it. A termination signal arrives as
// pc::ProgramExit.
VersionReading readVersion(const DownloadRequest& request, const std::string& copyPath,
                           const BuildConstants& build, const image::Target& target);

}  // namespace loader
