/*
 * Frames the downloads with bool results. runTextDownload and runObjDownload return false only
 * when the file could not be opened. Every other early end leaves through pc::ProgramExit after a
 * screen message and a release attempt: a bad address and two stray lines exit with 1, and a
 * failed read exits with its error number when that fits. The body passed to guardTransfer sets an
 * opened flag, which the caller reads afterwards to decide whether to write the count line.
 */
#include "download_frame.h"

#include "hex_text.h"
#include "input_file.h"
#include "pc/program_exit.h"
#include "pc/signals.h"
#include "port_error.h"
#include "text_lines.h"

namespace loader {
namespace {

// A 16-bit count, so 65,536 selected bytes show as 0000H.
void writeCount(DownloadContext& context, std::uint16_t bytesWritten) {
    context.console.write(FormatHexWord(bytesWritten) + "H BYTE\n");
}

// Runs a transfer from its opening release to its closing one; whatever ends it early, the board
// gets a release attempt and the screen a message where one is due.
template <typename Body>
void guardTransfer(DownloadContext& context, Body body) {
    try {
        body();
    } catch (const BadHexWord&) {
        // No byte of the record with the bad address has been sent when this runs.
        context.console.write("\a OFFSET ADDRESS ERROR\n");
        context.link.releaseAfterAnEnd();
        // Thrown from the handler, so the ProgramExit handler below does not catch it again.
        throw pc::ProgramExit{1};
    } catch (const ReadFailure& failure) {
        context.console.write("Runtime error " + std::to_string(failure.error) + " at read of " +
                              context.fileName + ".\n");
        context.link.releaseAfterAnEnd();
        // Example: errno 5 exits with 5, while 0 or 300 exits with 1.
        throw pc::ProgramExit{failure.error > 0 && failure.error < 256 ? failure.error : 1};
    } catch (const pc::ProgramExit&) {
        // Catches the ProgramExit thrown inside the body as well, so a format error also gets its
        // release attempt.
        context.link.releaseAfterAnEnd();
        if (pc::pendingSignal() != 0) context.console.write("\n");
        throw;
    } catch (const PortError& lost) {
        // A lost port goes to the link's loss handling with the diagnostics.
        context.link.endAfterLoss(lost, context.diagnostics);
    }
}

// The opening of every download: the release, then the file. False (after the report) when the file
// cannot be opened.
bool openDownload(DownloadContext& context, InputFile& file) {
    // The release comes first, so a missing file still leaves the board released.
    context.link.EmuRelease();
    if (file.open(context.fileName)) return true;
    context.console.write("\n\a\bCannot find file " + context.fileName + "\n");
    return false;
}

}  // namespace

void ByteSender::send(std::uint8_t byte) {
    // Parity comes from destination_, but selected bytes land at write_. Example with Odd and
    // start(2000H): the bytes for 2001H and 2003H go to 2000H and 2001H.
    bool selected = selection_ == ByteSelection::All ||
                    (destination_ % 2 == 0) == (selection_ == ByteSelection::Even);
    if (selected) {
        std::uint16_t at = selection_ == ByteSelection::All ? destination_ : write_;
        if (dryRun_ != nullptr)
            dryRun_->written(at, byte);
        else
            link_.EmuWrite(at, byte);
        ++write_;
        ++bytesWritten_;
    }
    ++destination_;
}

std::string_view lineField(std::string_view line, std::size_t column, std::size_t width) {
    // A column past the end gives an empty view, and a field running off the end is shortened.
    if (column == 0 || column > line.size()) return {};
    return line.substr(column - 1, width);
}

bool runTextDownload(DownloadContext& context, TextFormat& format, std::uint16_t offset,
                     ByteSelection selection) {
    InputFile file;
    ByteSender sender(context.link, selection, context.dryRun);
    auto isRecord = [&](const std::string& line) {
        return !line.empty() && line[0] == format.recordMark();
    };
    // Stays false only when the open failed, since every other early end throws past the return
    // below.
    bool opened = false;
    guardTransfer(context, [&] {
        opened = openDownload(context, file);
        if (!opened) return;
        TextLines lines(file);
        // --check learns of every line the download takes.
        auto takeLine = [&] {
            std::string line = lines.readLine();
            // The dry run learns of each line taken, stray lines included.
            if (context.dryRun != nullptr) context.dryRun->lineTaken(line, isRecord(line));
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
                if (!isRecord(line)) {
                    context.console.write("\a\b");
                    context.console.write(format.formatError());
                    context.console.write("\n");
                    // Caught by guardTransfer's ProgramExit handler, which gives the release and
                    // rethrows.
                    throw pc::ProgramExit{1};
                }
            }
            format.recordStep(line, offset, sender, context.console);
        }
        // The closing release, after the last record.
        context.link.EmuRelease();
    });
    // A missing file returns false with no count line.
    if (!opened) return false;
    writeCount(context, sender.bytesWritten());
    return true;
}

bool runObjDownload(DownloadContext& context, std::uint16_t offset, ByteSelection selection) {
    InputFile file;
    ByteSender sender(context.link, selection, context.dryRun);
    // Started once, so for the even and odd selections the parity runs across the whole file from
    // the offset.
    sender.start(offset);
    bool opened = false;
    guardTransfer(context, [&] {
        opened = openDownload(context, file);
        if (!opened) return;
        for (int b = file.get(); b >= 0; b = file.get()) sender.send(static_cast<std::uint8_t>(b));
        context.link.EmuRelease();
    });
    if (!opened) return false;
    static constexpr std::string_view endMessages[] = {"END OF OBJ FILE", "END OF OBJ FILE EVEN",
                                                       "END OF OBJ FILE ODD"};
    context.console.write("\b");
    // The index follows ByteSelection's order: All, Even, Odd.
    context.console.write(endMessages[static_cast<int>(selection)]);
    context.console.write("\n");
    writeCount(context, sender.bytesWritten());
    return true;
}

}  // namespace loader
