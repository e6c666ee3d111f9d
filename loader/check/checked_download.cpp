#include "checked_download.h"

#include "loader/diagnostics.h"
#include "loader/download/download_frame.h"
#include "loader/link/port_link.h"
#include "pc/console.h"

namespace loader {
namespace {

// The check hears the run, and then the listener beside it, if any.
class Listeners : public DryRun {
  public:
    Listeners(DryRun& check, DryRun* alongside) : check_(check), alongside_(alongside) {}
    void lineTaken(bool isRecord, bool cut) override {
        check_.lineTaken(isRecord, cut);
        if (alongside_ != nullptr) alongside_->lineTaken(isRecord, cut);
    }
    void recordTaken(const image::RecordReport& report) override {
        check_.recordTaken(report);
        if (alongside_ != nullptr) alongside_->recordTaken(report);
    }
    void written(std::uint16_t address, std::uint8_t data) override {
        check_.written(address, data);
        if (alongside_ != nullptr) alongside_->written(address, data);
    }

  private:
    DryRun& check_;
    DryRun* alongside_;
};

}  // namespace

CheckedDownload checkDownload(const DownloadRequest& request, const std::string& program,
                              const image::Target& target, DryRun* alongside) {
    CheckedDownload run{{}, DownloadCheck(request, program, target)};
    Listeners listeners(run.check, alongside);
    LoaderState state;
    NoBoard board;
    NoPauses pacer;
    pc::StringSource noKeys("");
    pc::StringSink screen, unused;
    pc::Console console(noKeys, screen);
    PortLink link(board, pacer, nullptr, console, state);
    Diagnostics diagnostics(console, unused, program);
    // The download's own code runs; its bytes go to the listeners instead of the board, whose link
    // sees only the opening and closing releases.
    DownloadContext context{console, link, request.fileName, diagnostics, &listeners};
    run.end = request.download(context, request.offset.value_or(0));
    if (run.fileUnread()) return run;
    if (!run.end.completed()) run.check.downloadStopped(run.end.message);
    run.check.finish();
    return run;
}

}  // namespace loader
