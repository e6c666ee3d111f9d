#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "download_end.h"
#include "image/record_report.h"
#include "input_file.h"
#include "loader/check/dry_run.h"
#include "loader/diagnostics.h"
#include "loader/link/port_link.h"
#include "pc/console.h"

namespace loader {

enum class ByteSelection { All, Even, Odd };

struct DownloadContext {
    pc::Console& console;
    PortLink& link;
    std::string fileName;  // the first command-line word, as typed
    Diagnostics& diagnostics;
    DryRun* dryRun = nullptr;  // --check's: the bytes go there instead of to the board
};

// Hands data bytes to the board by the byte selection (or, in a dry run, to the dry run). For the
// even and odd selections the parity is that of the running destination D; the selected bytes are
// packed from the start W upwards.
class ByteSender {
  public:
    ByteSender(PortLink& link, ByteSelection selection, DryRun* dryRun = nullptr)
        : link_(link), selection_(selection), dryRun_(dryRun) {}
    // Starts a run of bytes at `destination` (each hex record starts afresh).
    void start(std::uint16_t destination) { destination_ = write_ = destination; }
    void send(std::uint8_t byte);
    // A record step tells the dry run, if any, of each record it takes.
    void tell(const image::RecordReport& report) {
        if (dryRun_ != nullptr) dryRun_->recordTaken(report);
    }
    std::uint16_t bytesWritten() const { return bytesWritten_; }

  private:
    PortLink& link_;
    ByteSelection selection_;
    DryRun* dryRun_;
    std::uint16_t destination_ = 0;
    std::uint16_t write_ = 0;
    std::uint16_t bytesWritten_ = 0;
};

// One hex text format: its record mark, its format message and its record step.
class TextFormat {
  public:
    virtual ~TextFormat() = default;
    virtual char recordMark() const = 0;
    virtual std::string_view formatError() const = 0;
    virtual void recordStep(std::string_view line, std::uint16_t offset, ByteSender& sender,
                            pc::Console& console) = 0;
};

// The download frame of the hex formats: opening, line intake, closing. Returns why the download
// stopped, its words on the screen already; after an early end the board has had a release
// attempt, so it is never left in a transfer. A signal or a lost port throws pc::ProgramExit.
DownloadEnd runTextDownload(DownloadContext& context, TextFormat& format, std::uint16_t offset,
                            ByteSelection selection);

// The steps every download is built from. guardTransfer runs a transfer from its opening release
// to its closing one and decides why it stopped: the body's own end, or a bad address or a failed
// read that it ends with; whatever ends it early, the board gets a release attempt and the screen
// a message where one is due. openDownload is the opening: the release, then the file; an end
// (after the report) when the file cannot be opened. writeCount writes the closing count line.
DownloadEnd guardTransfer(DownloadContext& context, const std::function<DownloadEnd()>& body);
std::optional<DownloadEnd> openDownload(DownloadContext& context, InputFile& file);
void writeCount(DownloadContext& context, std::uint16_t bytesWritten);

// A field of a record line: `width` characters from 1-based `column`, shorter or empty where the
// line is.
std::string_view lineField(std::string_view line, std::size_t column, std::size_t width);

}  // namespace loader
