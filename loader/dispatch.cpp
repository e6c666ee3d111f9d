/*
 * Decides from the words whether to show help, survey printer adapters, run the emulator editor,
 * or download a file, and then does it. For a download, the first letter of P2 picks the format,
 * P3 gives the offset, and the first letter of P4 picks all, even or odd bytes. When a runner is
 * given, it takes the download in place of the port and gets the request built by
 * downloadAskedFor.
 */
#include "dispatch.h"

#include <sys/stat.h>

#include "banner.h"
#include "command_line.h"
#include "emulator_editor.h"
#include "help_screen.h"
#include "hex_text.h"
#include "loader/download/download_frame.h"
#include "loader/download/intel_download.h"
#include "loader/download/motorola_download.h"
#include "loader/download/obj_download.h"
#include "loader/link/port_error.h"
#include "loader/link/port_session.h"
#include "printer_survey.h"

namespace loader {
namespace {

using Download = DownloadEnd (*)(DownloadContext&, std::uint16_t);

struct FormatChoice {
    const char* header;
    FileFormat format;
    // Indexed by the integer value of ByteSelection, so the enum's order must stay all, even, odd.
    Download members[3];  // all, even, odd
};

const FormatChoice* formatFor(char letter) {
    static const FormatChoice obj{"VELMIR OBJ FILE DOWLOAD = ",
                                  FileFormat::BinaryImage,
                                  {DownloadObj, DownloadObjEven, DownloadObjOdd}};
    static const FormatChoice intel{"VELMIR HEX FILE DOWLOAD = ",
                                    FileFormat::IntelHex,
                                    {DownloadIntel, DownloadIntelEven, DownloadIntelOdd}};
    static const FormatChoice motorola{
        "VELMIR MOTOROLA FILE DOWLOAD = ",
        FileFormat::Motorola,
        {DownloadMotorola, DownloadMotorolaEven, DownloadMotorolaOdd}};
    switch (letter) {
        case 'o':
        case 'O':
            return &obj;
        case 'h':
        case 'H':
            return &intel;
        case 's':
        case 'S':
            return &motorola;
        default:
            return nullptr;
    }
}

// Only P4's first letter counts: "E", "even" and "Exx" all pick the even bytes, and any other
// letter picks all bytes.
ByteSelection selectionFor(const std::vector<std::string>& words) {
    if (words.size() < 4) return ByteSelection::All;
    switch (words[3][0]) {
        case 'e':
        case 'E':
            return ByteSelection::Even;
        case 'o':
        case 'O':
            return ByteSelection::Odd;
        default:
            return ByteSelection::All;
    }
}

// P3 is an offset when it has exactly four characters, all hex digits.
bool isValidOffset(const std::string& p3, LoaderState& state) {
    // HexDigitsOk is set true before parsing, so only this parse's digits decide it. Good digits
    // of the wrong length, such as "12", still fail.
    state.HexDigitsOk = true;
    ParseHexWordChecked(p3, state.HexDigitsOk);
    return p3.size() == 4 && state.HexDigitsOk;
}

int runDownload(const std::vector<std::string>& words, const FormatChoice& format,
                pc::Console& console, Diagnostics& diagnostics, LoaderState& state,
                const BuildConstants& build, const DownloadRunner& runner) {
    console.write(std::string(format.header) + words[0] + "\n");
    std::uint16_t offset = 0;
    if (words.size() < 3) {
        console.write("OFFSET ADDRESS         = 0000H\n");
    } else {
        const std::string& p3 = words[2];
        console.write("OFFSET ADDRESS         = " + p3 + "H\n");
        if (!isValidOffset(p3, state)) {
            console.write("\aOFFSET ADDRESS ERROR\n");
            return ExitFailed;
        }
        offset = ParseHexWord(p3);
    }
    // With a runner, the download is handed over before any port is opened.
    if (runner) return runner(downloadAskedFor(words, state), console, diagnostics, state, build);
    auto port = openPortSession(console, state, build);
    DownloadContext context{console, *port->link, words[0], diagnostics};
    Download download = format.members[static_cast<int>(selectionFor(words))];
    return exitStatusOf(download(context, offset));
}

// A switch begins with "/"; on Linux an absolute path does too: it carries a second "/" or names
// an existing file (/rom.hex).
bool isSwitch(const std::string& p1) {
    // "/P" that is not a regular file is a switch. "/rom.hex" that exists as a regular file is a
    // path, and so is "/dev/x" because of its second slash.
    if (p1[0] != '/' || p1.find('/', 1) != std::string::npos) return false;
    struct stat info {};
    return stat(p1.c_str(), &info) != 0 || !S_ISREG(info.st_mode);
}

int runOperation(const std::vector<std::string>& words, pc::Console& console,
                 Diagnostics& diagnostics, LoaderState& state, const BuildConstants& build,
                 const DownloadRunner& runner) {
    const WordsAskFor asked = operationAskedFor(words);
    // With no words, help ends as done; a single non-switch word shows help with ExitHelpShown.
    if (asked == WordsAskFor::Help && words.size() < 2) {
        ShowHelp(console);
        return words.empty() ? ExitDone : ExitHelpShown;
    }
    SelectDelay(words, state, console);
    switch (asked) {
        case WordsAskFor::Survey:
            return SurveyPrinterAdapters(console, state, build, diagnostics);
        case WordsAskFor::Editor: {
            auto port = openPortSession(console, state, build);
            EditEmulator(console, *port->link, state, diagnostics);
            return ExitDone;
        }
        case WordsAskFor::Help:  // a format letter the loader does not know
            ShowHelp(console);
            return ExitHelpShown;
        case WordsAskFor::Download:
            break;
    }
    // formatFor cannot return null here, because operationAskedFor only chose Download after
    // formatFor found the letter.
    return runDownload(words, *formatFor(words[1][0]), console, diagnostics, state, build, runner);
}

}  // namespace

WordsAskFor operationAskedFor(const std::vector<std::string>& words) {
    // A lone switch passes this test, so words[1] is read further down only when there are at
    // least two words.
    if (words.empty() || (words.size() == 1 && !isSwitch(words[0]))) return WordsAskFor::Help;
    if (isSwitch(words[0]))
        return words[0].size() > 1 && (words[0][1] == 'P' || words[0][1] == 'p')
                   ? WordsAskFor::Survey
                   : WordsAskFor::Editor;
    return formatFor(words[1][0]) == nullptr ? WordsAskFor::Help : WordsAskFor::Download;
}

// This expects a known format letter in P2. A bad offset leaves request.offset empty while
// offsetText keeps the text as typed.
DownloadRequest downloadAskedFor(const std::vector<std::string>& words, LoaderState& state) {
    const FormatChoice& format = *formatFor(words[1][0]);
    DownloadRequest request;
    request.fileName = words[0];
    request.format = format.format;
    request.selection = selectionFor(words);
    request.download = format.members[static_cast<int>(request.selection)];
    request.offsetText = words.size() < 3 ? "0000" : words[2];
    if (words.size() < 3)
        request.offset = 0;
    else if (isValidOffset(words[2], state))
        request.offset = ParseHexWord(words[2]);
    return request;
}

int runLoader(const std::vector<std::string>& words, pc::Console& console, pc::ByteSink& errors,
              LoaderState& state, const BuildConstants& build, const DownloadRunner& runner) {
    Diagnostics diagnostics(console, errors, programName(build));
    // Delay setting 1 holds unless a -0n option in SelectDelay replaces it.
    state.DelaySetting = 1;
    writeBanner(console);
    try {
        return runOperation(words, console, diagnostics, state, build, runner);
    } catch (const PortError& unreachable) {
        // Before a download opens its file or the editor clears the screen.
        diagnostics.report(unreachable.what());
        return ExitFailed;
    }
}

}  // namespace loader
