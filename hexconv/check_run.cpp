/*
 * Runs the reading half of the conversion without making any output. It makes the same opening
 * checks, then drives the format's decoder through decodeChecked so that the SourceCheck sees each
 * record, and ends with the check's report. The decoder's title line lands in a string console
 * that is thrown away, so only the report reaches the sink. One overload turns a ProgramExit into
 * its status; the other sends the report to standard output and turns a failed write into status
 * 1.
 */
#include "check_run.h"

#include <optional>

#include "conversion_opening.h"
#include "hex_format.h"
#include "image/shown_name.h"
#include "pc/program_exit.h"
#include "pc/report_output.h"
#include "source_check.h"
#include "source_file.h"

namespace hexconv {
namespace {

constexpr int Failure = pc::ExitFailure;

int check(const std::vector<std::string>& words, const ConvertSettings& settings,
          pc::ByteSink& out) {
    const std::string& sourceName = words.at(0);
    // Every failure is written the same way: a header naming the source, one error line, then
    // status 1.
    auto failed = [&](const std::string& message) {
        out.writeBytes("hexconv check: " + image::shownName(sourceName) + "\nerror: " + message +
                       "\n");
        return Failure;
    };
    SourceFile source(sourceName);
    std::optional<HexFormat> format;
    // words.at throws when there are fewer than three words; main refuses --check with fewer than
    // three words before this is reached.
    switch (checkOpening(source, words.at(2), words.at(1), format)) {
        case OpeningFault::None:
            break;
        case OpeningFault::SourceNotFound:
            return failed("Source file not found!");
        case OpeningFault::UnknownFormat:
            return failed("Hex format type error!");
        case OpeningFault::OutputIsSource:
            return failed("the output file is the source file; nothing would be written");
    }
    std::unique_ptr<WorkBuffer> buffer = WorkBuffer::obtain();
    if (!buffer) return failed("Memory work buffer allocation error !");

    BankState state;
    SourceLines lines(source.fd());
    SourceCheck check(*format, sourceName, settings.fill, settings.target);
    // The decoder's title line is part of the conversion's screen, not of the report.
    pc::StringSource noKeys("");
    pc::StringSink screen;
    pc::Console console(noKeys, screen);
    decodeChecked(check, decoderFor(*format), lines, *buffer, state, console);
    // Checked after decoding so that a source that could not be read to its end is never reported
    // as clean.
    if (lines.readFailed()) return failed("Source file could not be read completely!");
    check.writeReport(out);
    return check.clean() ? pc::ExitSuccess : Failure;
}

}  // namespace

int runCheck(const std::vector<std::string>& words, const ConvertSettings& settings,
             pc::ByteSink& out) {
    try {
        return check(words, settings, out);
    } catch (const pc::ProgramExit& exit) {
        return exit.status;
    }
}

int runCheck(const std::vector<std::string>& words, const ConvertSettings& settings) {
    pc::ReportOutput out(1);
    int status = runCheck(words, settings, out);
    // The check's status stands only when the whole report reached standard output.
    if (out.failure().empty()) return status;
    pc::FdSink(2).writeBytes(
        "hexconv: the report could not be written to standard output: " + out.failure() + "\n");
    return Failure;
}

}  // namespace hexconv
