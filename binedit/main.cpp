/*
 * Hands the known options and the usage to the program frame, whose body builds the screen,
 * working file, editor state and session. It then runs start-up and the command loop. A
 * ProgramExit thrown anywhere inside gives the status. finishSession gets that status on both
 * paths and may change it, and the screen is shown last.
 */
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "binedit/command_loop.h"
#include "binedit/printer.h"
#include "pc/console.h"
#include "pc/linux_options.h"
#include "pc/pc_screen.h"
#include "pc/program_exit.h"
#include "pc/program_frame.h"

namespace {

// The two options the frame accepts, matching the Linux options listed in the usage.
constexpr std::array<pc::KnownLinuxOption, 2> LinuxOptionsKnown{pc::HelpOption, pc::VersionOption};

constexpr const char* Usage =
    "Usage: binedit [FILE]\n"
    "Edits a binary image file in place: dump, full-screen hex and character editor,\n"
    "move, fill, print, checksum, text and byte searches, and a shell escape. Every\n"
    "change goes into the file at once; the file never grows or shrinks.\n"
    "\n"
    "DOS words:\n"
    "  FILE       the file to edit; it must exist and be writable (asked for when\n"
    "             absent)\n"
    "\n"
    "Commands at the == prompt (numbers in hex):\n"
    "  D [start],[end]          dump        E start              full-screen editor\n"
    "  M start,end,destination  move        F start,end,data     fill\n"
    "  P start,end              print       C start,end          checksum\n"
    "  S start,end,text         search      B start,end,hexbytes byte search\n"
    "  . program [args...]      run a program and come back\n"
    "  ?                        the command summary   Q          quit\n"
    "\n"
    "Linux options, anywhere on the line (-- ends them):\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Environment:\n"
    "  BINEDIT_PRINTER=PATH  append printed listings to PATH instead of handing them\n"
    "                        to lpr\n"
    "\n"
    "Exit status:\n"
    "  0    quit with Q or at the end of input\n"
    "  1    the file cannot be opened or measured, a fill or checksum cannot\n"
    "       reach it, or closing it fails\n"
    "  2    more than one word on the command line, or a bad option\n"
    "  128+N  ended by signal N (129 hang-up, 130 Ctrl C, 143 SIGTERM); the file\n"
    "         is closed first\n"
    "\n"
    "See the manual page binedit(1).\n";

// The usage as the program frame takes it.
std::string usageText() {
    // A new std::string is made from the constant on each call.
    return Usage;
}

// This is only a warning: the run goes on.
constexpr const char* NoCursorAddressing =
    "binedit: the full-screen editor needs a real terminal (with cursor addressing)\n";

}  // namespace

int main(int argc, char** argv) {
    const pc::ProgramFrame frame{
        .name = "binedit", .options = LinuxOptionsKnown, .usage = usageText};
    return pc::runProgram(frame, argc, argv, [](const pc::LinuxOptions& options) {
        pc::StandardConsole standard;
        pc::PcScreen screen(standard.console());
        // A terminal that cannot be drawn on gets the warning on standard error before anything
        // else is done.
        if (screen.terminalMode() && !screen.drawsTerminal())
            std::fputs(NoCursorAddressing, stderr);
        binedit::WorkingFile file;
        binedit::EditorState state;
        // Read once. The opener lambda captures the pointer, so every printer opened during the
        // session uses the same setting; null means lpr.
        const char* printerPath = std::getenv("BINEDIT_PRINTER");
        binedit::Session session{screen, file, state,
                                 [printerPath] { return binedit::openPrinter(printerPath); }};

        // Stays ExitSuccess unless a ProgramExit carries another status.
        int status = binedit::ExitSuccess;
        try {
            binedit::startUp(session, options.words);
            binedit::commandLoop(session);
        } catch (const pc::ProgramExit& exit) {
            status = exit.status;
        }
        // finishSession runs after both a normal end and a ProgramExit; other exceptions pass by
        // it.
        status = binedit::finishSession(session, status);
        // Showing comes after finishSession, so anything it writes reaches the terminal.
        screen.show();
        return status;
    });
}
