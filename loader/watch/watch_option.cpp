/*
 * Decides whether a command line can run the watch, and wraps runWatch as the loader's
 * DownloadRunner.
 */
#include "watch_option.h"

#include "loader/download/input_file.h"

namespace loader {

std::optional<std::string> watchRefusal(const pc::LinuxOptions& options) {
    // --delta alone is refused; without either option there is nothing to refuse.
    if (!options.has(WatchOption.name)) {
        if (options.has(DeltaOption.name)) return "--delta needs --watch";
        return std::nullopt;
    }
    // The checks run in order, and the first refusal found is the one given.
    if (options.has("--check"))
        return "--watch loads the board and --check never touches it: give one of them";
    // Only a download is watched; each other operation gets its own refusal line.
    switch (operationAskedFor(options.words)) {
        case WordsAskFor::Download:
            break;
        case WordsAskFor::Editor:
            return "--watch needs a download, not the emulator editor (/)";
        case WordsAskFor::Survey:
            return "--watch needs a download, not the printer adapter survey (/P)";
        case WordsAskFor::Help:
            return "--watch needs a download: FILE h|s|o [OFFSET] [e|o]";
    }
    // Every version is read afresh from the file.
    const std::string& file = options.words[0];
    if (!readableAgain(file))
        return "--watch reads every version of the file afresh; " + file + " is not a regular file";
    return std::nullopt;
}

DownloadRunner watchRunner(WatchSettings settings) {
    // settings is moved into the lambda, so the runner keeps its own copy after watchRunner
    // returns.
    return [settings = std::move(settings)](const DownloadRequest& request, pc::Console& console,
                                            Diagnostics& diagnostics, LoaderState& state,
                                            const BuildConstants& build) {
        return runWatch(settings, request, console, diagnostics, state, build);
    };
}

}  // namespace loader
