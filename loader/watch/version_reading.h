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
    bool complete = true;     // a hex file's end record was read (an image is always complete)
    bool stopsEarly = false;  // the download ends before its count line (a format error)
};

// Reads the copy at `copyPath` of the file that `words` name, with the words' format, offset and
// byte selection: --check's dry run gives the findings, and the download's own code, run against
// a board that only takes notes, gives the writes. A termination signal arrives as
// pc::ProgramExit.
VersionReading readVersion(const std::vector<std::string>& words, const DownloadRequest& request,
                           const std::string& copyPath, const BuildConstants& build,
                           const image::Target& target);

}  // namespace loader
