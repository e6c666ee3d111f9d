/*
 * Runs checkDownload on the snapshot's path with a WriteRecorder beside it, so one pass gives both
 * the findings and the writes in order. A file that could not be read gives one error finding and
 * counts as incomplete.
 */
#include "version_reading.h"

#include "loader/check/checked_download.h"
#include "write_recorder.h"

namespace loader {

VersionReading readVersion(const DownloadRequest& request, const std::string& copyPath,
                           const BuildConstants& build, const image::Target& target) {
    DownloadRequest onCopy = request;
    onCopy.fileName = copyPath;
    WriteRecorder recorder;
    CheckedDownload run = checkDownload(onCopy, programName(build), target, &recorder);
    VersionReading reading;
    reading.writes = std::move(recorder.writes);
    if (run.fileUnread()) {
        reading.findings = {checkErrorLine(run.end.message)};
        reading.complete = false;
        return reading;
    }
    reading.findings = run.check.findingLines();
    // A binary image needs no end record; a hex file is complete only if the check took its end
    // record.
    reading.complete = request.format == FileFormat::BinaryImage || run.check.endRecordTaken();
    return reading;
}

}  // namespace loader
