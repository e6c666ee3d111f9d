#include "dispatch.h"

#include "banner.h"
#include "command_line.h"
#include "download_frame.h"
#include "emulator_editor.h"
#include "help_screen.h"
#include "hex_text.h"
#include "intel_download.h"
#include "motorola_download.h"
#include "obj_download.h"
#include "port_session.h"
#include "printer_survey.h"

namespace loader {
namespace {

using Download = bool (*)(DownloadContext&, std::uint16_t);

struct FormatChoice {
    const char* header;
    Download members[3];  // all, even, odd
};

const FormatChoice* formatFor(char letter) {
    static const FormatChoice obj{"VELMIR OBJ FILE DOWLOAD = ",
                                  {DownloadObj, DownloadObjEven, DownloadObjOdd}};
    static const FormatChoice intel{"VELMIR HEX FILE DOWLOAD = ",
                                    {DownloadIntel, DownloadIntelEven, DownloadIntelOdd}};
    static const FormatChoice motorola{
        "VELMIR MOTOROLA FILE DOWLOAD = ",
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

int runDownload(const std::vector<std::string>& words, const FormatChoice& format,
                pc::Console& console, LoaderState& state, const BuildConstants& build) {
    console.write(std::string(format.header) + words[0] + "\n");
    std::uint16_t offset = 0;
    if (words.size() < 3) {
        console.write("OFFSET ADDRESS         = 0000H\n");
    } else {
        const std::string& p3 = words[2];
        console.write("OFFSET ADDRESS         = " + p3 + "H\n");
        state.HexDigitsOk = true;
        ParseHexWordChecked(p3, state.HexDigitsOk);
        if (p3.size() != 4 || !state.HexDigitsOk) {
            console.write("\aOFFSET ADDRESS ERROR\n");
            return ExitFailed;
        }
        offset = ParseHexWord(p3);
    }
    auto port = openPortSession(console, state, build);
    if (port == nullptr) return ExitFailed;
    DownloadContext context{console, *port->link, words[0]};
    Download download = format.members[static_cast<int>(selectionFor(words))];
    return download(context, offset) ? ExitDone : ExitFailed;
}

// A switch begins with "/"; on Linux an absolute path does too, and it carries a second "/".
bool isSwitch(const std::string& p1) {
    return p1[0] == '/' && p1.find('/', 1) == std::string::npos;
}

}  // namespace

int runLoader(const std::vector<std::string>& words, pc::Console& console, LoaderState& state,
              const BuildConstants& build) {
    state.DelaySetting = 1;
    writeBanner(console);
    if (words.empty()) {
        ShowHelp(console);
        return ExitDone;
    }
    if (words.size() == 1 && !isSwitch(words[0])) {
        ShowHelp(console);
        return ExitHelpShown;
    }
    SelectDelay(words, state, console);
    if (isSwitch(words[0])) {
        if (words[0].size() > 1 && (words[0][1] == 'P' || words[0][1] == 'p'))
            return SurveyPrinterAdapters(console, state, build);
        auto port = openPortSession(console, state, build);
        if (port == nullptr) return ExitFailed;
        EditEmulator(console, *port->link, state);
        return ExitDone;
    }
    const FormatChoice* format = formatFor(words[1][0]);
    if (format == nullptr) {
        ShowHelp(console);
        return ExitHelpShown;
    }
    return runDownload(words, *format, console, state, build);
}

}  // namespace loader
