/*
 * Frames every download: the opening release and file open, the line intake of the hex text
 * formats, the handling of an early stop, and the closing count line. runTextDownload builds an
 * InputFile, a TextLines reader over it and a ByteSender, then runs its body inside guardTransfer.
 * guardTransfer turns a BadHexWord or a ReadFailure thrown by the body into a DownloadEnd with its
 * screen message and a release attempt, and passes pc::ProgramExit on after one. Each record line
 * goes to the format's recordStep, which hands its data bytes to the ByteSender, and the count
 * line is written only when the download completed.
 */
#include "download_frame.h"

#include "input_file.h"
#include "loader/hex_text.h"
#include "loader/link/port_error.h"
#include "pc/program_exit.h"
#include "pc/signals.h"
#include "text_lines.h"

namespace loader {

// The count is the ByteSender's 16-bit tally, so a run of 65,536 selected bytes shows as 0000H.
void writeCount(DownloadContext& context, std::uint16_t bytesWritten) {
    context.console.write(FormatHexWord(bytesWritten) + "H BYTE\n");
}

namespace {

// Writes the stop's words on the screen after `before` (its bell and backspaces) and returns it.
DownloadEnd stopOnScreen(DownloadContext& context, DownloadStop stop, std::string_view before,
                         std::string message, int error = 0) {
    // The message is moved into the returned end only after it is written, so the screen and the
    // DownloadEnd carry the same words.
    context.console.write(before);
    context.console.write(message);
    context.console.write("\n");
    return {stop, std::move(message), error};
}

}  // namespace

DownloadEnd guardTransfer(DownloadContext& context, const std::function<DownloadEnd()>& body) {
    try {
        DownloadEnd end = body();
        // Two stray lines end the run inside the transfer; a missing file ends it before one.
        if (end.stop == DownloadStop::NotAFormat) context.link.releaseAfterAnEnd();
        return end;
    } catch (const BadHexWord&) {
        DownloadEnd end =
            stopOnScreen(context, DownloadStop::BadAddress, "\a ", "OFFSET ADDRESS ERROR");
        context.link.releaseAfterAnEnd();
        return end;
    } catch (const ReadFailure& failure) {
        // ReadFailure carries errno from InputFile::refill; the end keeps that number so
        // exitStatusOf can use it as the status when it lies in 1..255.
        DownloadEnd end = stopOnScreen(context, DownloadStop::ReadFailed, "",
                                       "Runtime error " + std::to_string(failure.error) +
                                           " at read of " + context.fileName + ".",
                                       failure.error);
        context.link.releaseAfterAnEnd();
        return end;
    } catch (const pc::ProgramExit&) {
        context.link.releaseAfterAnEnd();
        if (pc::pendingSignal() != 0) context.console.write("\n");
        throw;
    } catch (const PortError& lost) {
        context.link.endAfterLoss(lost, context.diagnostics);
    }
}

std::optional<DownloadEnd> openDownload(DownloadContext& context, InputFile& file) {
    // The release comes before the open, so even a missing file leaves the board released.
    context.link.EmuRelease();
    // nullopt means the file is open and the transfer goes on.
    if (file.open(context.fileName)) return std::nullopt;
    return stopOnScreen(context, DownloadStop::FileNotFound, "\n\a\b",
                        "Cannot find file " + context.fileName);
}

void ByteSender::send(std::uint8_t byte) {
    // Parity is taken from destination_, the address the byte would have had. Example with Even
    // and start(1000H): bytes at 1000H, 1001H, 1002H give the first to 1000H and the third to
    // 1001H, packed upwards by write_. With All, write_ and destination_ advance together.
    bool selected = selection_ == ByteSelection::All ||
                    (destination_ % 2 == 0) == (selection_ == ByteSelection::Even);
    if (selected) {
        std::uint16_t at = selection_ == ByteSelection::All ? destination_ : write_;
        if (dryRun_ != nullptr)
            dryRun_->written(at, byte);
        else
            link_.EmuWrite(at, byte);
        // Both counters are 16-bit and wrap past FFFFH.
        ++write_;
        ++bytesWritten_;
    }
    ++destination_;
}

std::string_view lineField(std::string_view line, std::size_t column, std::size_t width) {
    // Example: lineField(":10ABCD", 4, 4) gives "ABCD". A column past the end gives an empty view,
    // and substr cuts a field that runs off the end.
    if (column == 0 || column > line.size()) return {};
    return line.substr(column - 1, width);
}

DownloadEnd runTextDownload(DownloadContext& context, TextFormat& format, std::uint16_t offset,
                            ByteSelection selection) {
    InputFile file;
    ByteSender sender(context.link, selection, context.dryRun);
    auto isRecord = [&](const std::string& line) {
        // An empty line is never a record.
        return !line.empty() && line[0] == format.recordMark();
    };
    DownloadEnd end = guardTransfer(context, [&]() -> DownloadEnd {
        if (auto notOpened = openDownload(context, file)) return *notOpened;
        // Built only after the open succeeded, so reading never starts on a closed file.
        TextLines lines(file);
        // --check learns of every line the download takes.
        auto takeLine = [&] {
            std::string line = lines.readLine();
            if (context.dryRun != nullptr)
                context.dryRun->lineTaken(isRecord(line), lines.lastLineCut());
            return line;
        };
        while (!lines.atEnd()) {
            // Records that write nothing still answer a signal at once.
            pc::throwIfSignalled();
            std::string line = takeLine();
            if (!isRecord(line)) {
                // One stray line is passed over; the end of the file is no format error.
                if (lines.atEnd()) break;
                line = takeLine();
                // Two stray lines in a row end it as NotAFormat, and guardTransfer then gives the
                // release.
                if (!isRecord(line))
                    return stopOnScreen(context, DownloadStop::NotAFormat, "\a\b",
                                        std::string(format.formatError()));
            }
            format.recordStep(line, offset, sender, context.console);
        }
        // The closing release of a transfer that reached the end of its text.
        context.link.EmuRelease();
        return {};
    });
    // No count line follows any early end.
    if (end.completed()) writeCount(context, sender.bytesWritten());
    return end;
}

}  // namespace loader
