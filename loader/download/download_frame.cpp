#include "download_frame.h"

#include "input_file.h"
#include "loader/hex_text.h"
#include "loader/link/port_error.h"
#include "pc/program_exit.h"
#include "pc/signals.h"
#include "text_lines.h"

namespace loader {

void writeCount(DownloadContext& context, std::uint16_t bytesWritten) {
    context.console.write(FormatHexWord(bytesWritten) + "H BYTE\n");
}

void guardTransfer(DownloadContext& context, const std::function<void()>& body) {
    try {
        body();
    } catch (const BadHexWord&) {
        context.console.write("\a OFFSET ADDRESS ERROR\n");
        context.link.releaseAfterAnEnd();
        throw pc::ProgramExit{1};
    } catch (const ReadFailure& failure) {
        context.console.write("Runtime error " + std::to_string(failure.error) + " at read of " +
                              context.fileName + ".\n");
        context.link.releaseAfterAnEnd();
        throw pc::ProgramExit{failure.error > 0 && failure.error < 256 ? failure.error : 1};
    } catch (const pc::ProgramExit&) {
        context.link.releaseAfterAnEnd();
        if (pc::pendingSignal() != 0) context.console.write("\n");
        throw;
    } catch (const PortError& lost) {
        context.link.endAfterLoss(lost, context.diagnostics);
    }
}

bool openDownload(DownloadContext& context, InputFile& file) {
    context.link.EmuRelease();
    if (file.open(context.fileName)) return true;
    context.console.write("\n\a\bCannot find file " + context.fileName + "\n");
    return false;
}

void ByteSender::send(std::uint8_t byte) {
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
    bool opened = false;
    guardTransfer(context, [&] {
        opened = openDownload(context, file);
        if (!opened) return;
        TextLines lines(file);
        // --check learns of every line the download takes.
        auto takeLine = [&] {
            std::string line = lines.readLine();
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
                    throw pc::ProgramExit{1};
                }
            }
            format.recordStep(line, offset, sender, context.console);
        }
        context.link.EmuRelease();
    });
    if (!opened) return false;
    writeCount(context, sender.bytesWritten());
    return true;
}

}  // namespace loader
