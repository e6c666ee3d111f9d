#pragma once

#include <string>

#include "pc/program_exit.h"

namespace loader {

// Why a download stopped. Ends that leave the program at once (a signal, a lost port) are no
// value: they arrive as pc::ProgramExit.
enum class DownloadStop {
    Completed,     // ran to its count line
    FileNotFound,  // the file could not be opened
    BadAddress,    // a record's address is not four hex digits (OFFSET ADDRESS ERROR)
    NotAFormat,    // two lines in a row are no records (NO INTEL HEX FORMAT, ...)
    ReadFailed,    // the system refused a read of the file
};

struct DownloadEnd {
    DownloadStop stop = DownloadStop::Completed;
    std::string message;  // the screen's words for the stop, without bell and backspaces
    int error = 0;        // ReadFailed: the system's error number

    bool completed() const { return stop == DownloadStop::Completed; }
};

// The loader's exit status after the download: 0 when it completed, the system's error number
// after a refused read (where it fits a status), else 1.
inline int exitStatusOf(const DownloadEnd& end) {
    if (end.completed()) return pc::ExitSuccess;
    if (end.stop == DownloadStop::ReadFailed && end.error > 0 && end.error < 256) return end.error;
    return pc::ExitFailure;
}

}  // namespace loader
