/*
 * Turns the Linux options --check, --strict, --chip, --board and --cpu into a dry run of the
 * download that the DOS words ask for. runCheckOptions first resolves the target. It then returns
 * nothing (the loader goes on), refuses target options without a check, or calls runCheckOption.
 * runCheckOption parses the words, runs checkDownload and writes the report. ExitFound marks
 * findings or a failed run; ExitNoDownload marks words or options that permit no dry run.
 */
#include "check_option.h"

#include "checked_download.h"
#include "image/shown_name.h"
#include "loader/dispatch.h"
#include "loader/download/input_file.h"
#include "pc/program_exit.h"
#include "pc/report_output.h"

namespace loader {
namespace {

constexpr int ExitFound = pc::ExitFailure;
constexpr int ExitNoDownload = pc::ExitUsage;

// The default case covers a download request and any other value, and shows the form the words
// should take.
std::string noDownload(WordsAskFor asked) {
    switch (asked) {
        case WordsAskFor::Editor:
            return "not the emulator editor (/)";
        case WordsAskFor::Survey:
            return "not the printer adapter survey (/P)";
        default:
            return "FILE h|s|o [OFFSET] [e|o]";
    }
}

}  // namespace

std::optional<int> runCheckOption(const std::vector<std::string>& words, CheckMode mode,
                                  const BuildConstants& build, pc::ByteSink& out,
                                  pc::ByteSink& errors, const image::Target& target) {
    const std::string program = programName(build);
    const std::string option = mode == CheckMode::Check ? "--check" : "--strict";
    WordsAskFor asked = operationAskedFor(words);
    // This refusal comes before any file is opened or read.
    if (asked != WordsAskFor::Download) {
        errors.writeBytes(program + ": " + option + " needs a download: " + noDownload(asked) +
                          "\n");
        return ExitNoDownload;
    }
    LoaderState state;
    DownloadRequest request = downloadAskedFor(words, state);
    // The check would take the bytes of a FIFO or a device from the download.
    if (mode == CheckMode::Strict && !readableAgain(request.fileName)) {
        errors.writeBytes(program +
                          ": --strict reads the file twice, for the check and for the "
                          "download; " +
                          image::shownName(request.fileName) + " is not a regular file\n");
        return ExitNoDownload;
    }
    // --check reports on standard output; --strict reports on standard error, since a clean strict
    // run goes on to the real download.
    pc::ByteSink& report = mode == CheckMode::Check ? out : errors;
    // Every failure writes the header and one error line, and under --strict also states that the
    // board was left untouched; the status is always ExitFound.
    auto failed = [&](const std::string& message) {
        report.writeBytes(checkHeader(request, program) + checkErrorLine(message) + "\n");
        if (mode == CheckMode::Strict)
            errors.writeBytes(program + ": --strict: nothing written to the board\n");
        return ExitFound;
    };
    // A missing offset is reported before the dry run starts, so checkDownload's value_or(0) never
    // stands in for a bad one.
    if (!request.offset) return failed("OFFSET ADDRESS ERROR (the offset is not four hex digits)");

    // A signal ends the dry run as it ends a download: as pc::ProgramExit.
    CheckedDownload run = checkDownload(request, program, target);
    // When the file could not be read, only the end message is reported, with no check report.
    if (run.fileUnread()) return failed(run.end.message);
    const DownloadCheck& check = run.check;
    // A clean --strict run writes nothing and returns no status, so the caller runs the download.
    if (mode == CheckMode::Strict && check.clean()) return std::nullopt;
    check.writeReport(report);
    if (mode == CheckMode::Strict)
        errors.writeBytes(program + ": --strict: nothing written to the board\n");
    return check.clean() ? pc::ExitSuccess : ExitFound;
}

std::optional<image::Target> targetOfOptions(const pc::LinuxOptions& options,
                                             const BuildConstants& build) {
    image::TargetChoice choice =
        image::targetNamed(options.value(ChipOption.name), options.value(BoardOption.name),
                           options.value(CpuOption.name));
    if (!choice.target) {
        // The refusal is written here, so callers only return the status.
        pc::FdSink(2).writeBytes(programName(build) + ": " + choice.refusal + "\n");
    }
    return choice.target;
}

std::optional<int> runCheckOptions(const pc::LinuxOptions& options, const BuildConstants& build) {
    const std::string program = programName(build);
    // Either flag turns the check on; with both, the mode test below picks Check.
    const bool checked = options.has(CheckOption.name) || options.has(StrictOption.name);
    pc::FdSink errors(2);
    std::optional<image::Target> target = targetOfOptions(options, build);
    if (!target) return ExitNoDownload;
    if (!checked) {
        // With no target options and no check, the loader proceeds as if the check options were
        // absent.
        if (!target->given()) return std::nullopt;
        errors.writeBytes(program +
                          ": --chip, --board and --cpu are for --check, --strict and --watch\n");
        return ExitNoDownload;
    }
    pc::ReportOutput out(1);
    auto mode = options.has(CheckOption.name) ? CheckMode::Check : CheckMode::Strict;
    std::optional<int> status = runCheckOption(options.words, mode, build, out, errors, *target);
    // The output's failure is read after the run, so a write that failed overrides the check's
    // status with ExitFound.
    if (out.failure().empty()) return status;
    errors.writeBytes(
        program + ": the report could not be written to standard output: " + out.failure() + "\n");
    return ExitFound;
}

}  // namespace loader
