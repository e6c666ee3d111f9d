#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "binedit/command_loop.h"
#include "binedit/printer.h"
#include "pc/console.h"
#include "pc/pc_screen.h"
#include "pc/program_exit.h"
#include "pc/signals.h"

int main(int argc, char** argv) {
    pc::installSignalHandlers();

    pc::StandardConsole standard;
    pc::PcScreen screen(standard.console());
    if (screen.terminalMode() && !screen.drawsTerminal())
        std::fputs(
            "binedit: this terminal cannot place its cursor; the full-screen editor needs a "
            "real terminal (set TERM)\n",
            stderr);
    binedit::WorkingFile file;
    binedit::EditorState state;
    const char* printerPath = std::getenv("BINEDIT_PRINTER");
    binedit::Session session{screen, file, state,
                             [printerPath] { return binedit::openPrinter(printerPath); }};

    int status = binedit::ExitSuccess;
    try {
        binedit::startUp(session, std::vector<std::string>(argv + 1, argv + argc));
        binedit::commandLoop(session);
    } catch (const pc::ProgramExit& exit) {
        status = exit.status;
    }
    file.close();
    screen.show();
    return pc::finalStatus(status);
}
