#pragma once

#include "image/target.h"
#include "loader/diagnostics.h"
#include "loader/dispatch.h"
#include "loader/loader_state.h"
#include "pc/console.h"

namespace loader {

struct WatchSettings {
    bool delta = false;    // --delta: later versions send only what differs
    bool strict = false;   // --strict: a version with findings is not loaded
    image::Target target;  // --chip, --board, --cpu: what each version is checked against
};

// The watch, in place of the ordinary download once its header and offset lines are shown: the
// first version is loaded by the ordinary download with its screen, and then every new version of
// the file, each with one status line, until q or ESC (status 0), the end of input of a terminal,
// or a signal (pc::ProgramExit). The port stays claimed throughout; a lost port ends the watch
// with status 1. Throws PortError when the port cannot be reached at the start.
int runWatch(const WatchSettings& settings, const DownloadRequest& request, pc::Console& console,
             Diagnostics& diagnostics, LoaderState& state, const BuildConstants& build);

}  // namespace loader
