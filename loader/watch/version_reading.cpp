#include "version_reading.h"

#include "loader/check/check_option.h"
#include "loader/diagnostics.h"
#include "loader/download/download_frame.h"
#include "loader/link/port_link.h"
#include "pc/program_exit.h"
#include "pc/signals.h"
#include "write_recorder.h"

namespace loader {
namespace {

// The report's finding lines: those between its first line and the map ("error: ..." when the
// download cannot run at all).
std::vector<std::string> findingLines(const std::string& report) {
    std::vector<std::string> lines;
    std::size_t start = report.find('\n');
    while (start != std::string::npos && start + 1 < report.size()) {
        std::size_t end = report.find('\n', start + 1);
        std::string line = report.substr(start + 1, end - start - 1);
        if (line == "map:") break;
        lines.push_back(line);
        start = end;
    }
    return lines;
}

}  // namespace

VersionReading readVersion(const std::vector<std::string>& words, const DownloadRequest& request,
                           const std::string& copyPath, const BuildConstants& build,
                           const image::Target& target) {
    VersionReading reading;
    std::vector<std::string> onCopy = words;
    onCopy[0] = copyPath;
    pc::StringSink report, unused;
    runCheckOption(onCopy, CheckMode::Check, build, report, unused, target);
    reading.findings = findingLines(report.text);

    WriteRecorder board;
    NoWaits pacer;
    LoaderState state;
    pc::StringSource noKeys("");
    pc::StringSink screen;
    pc::Console console(noKeys, screen);
    PortLink link(board, pacer, nullptr, console, state);
    Diagnostics diagnostics(console, unused, "vload");
    DownloadContext context{console, link, copyPath, diagnostics};
    try {
        request.download(context, request.offset.value_or(0));
    } catch (const pc::ProgramExit&) {
        if (pc::pendingSignal() != 0) throw;
        reading.stopsEarly = true;
    }
    console.flush();
    // The end-record message is the download's own word that it met the end record.
    if (request.format != FileFormat::BinaryImage)
        reading.complete = screen.text.find("END OF INTEL FILE") != std::string::npos ||
                           screen.text.find("END OF MOTOROLA FILE") != std::string::npos;
    reading.writes = std::move(board.writes);
    return reading;
}

}  // namespace loader
