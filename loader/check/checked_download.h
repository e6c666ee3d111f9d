#pragma once

#include <string>

#include "download_check.h"
#include "dry_run.h"
#include "image/target.h"
#include "loader/dispatch.h"
#include "loader/download/download_end.h"

namespace loader {

// One dry run of a download and what it showed: why the download stopped, and the check that
// listened, finished unless the file could not be read at all.
struct CheckedDownload {
    DownloadEnd end;
    DownloadCheck check;

    // The download could not open or read the file: the check heard nothing worth a finding.
    bool fileUnread() const {
        return end.stop == DownloadStop::FileNotFound || end.stop == DownloadStop::ReadFailed;
    }
};

// Runs the download that `request` names (its offset valid) as a dry run: its own code against a
// board that is no port (nothing opened, nothing paced, its screen kept apart), with a
// DownloadCheck listening and `alongside`, when given, hearing the same run after the check. A
// termination signal arrives as pc::ProgramExit.
CheckedDownload checkDownload(const DownloadRequest& request, const std::string& program,
                              const image::Target& target, DryRun* alongside = nullptr);

}  // namespace loader
