/*
 * Entry point of the loader. It describes the program to pc::runProgram: the known Linux options,
 * the usage text and the splitter for the DOS-style words. runProgram parses the command line and
 * then calls the lambda with the parsed options. The lambda rejects watch options that do not fit
 * together and builds a watch runner, or runs the check options, which may end the program before
 * any console is set up. It then hands the remaining words to runLoader together with fresh loader
 * state.
 */
#include <array>
#include <cstdio>
#include <string>

#include "command_line.h"
#include "dispatch.h"
#include "loader/check/check_option.h"
#include "loader/watch/watch_option.h"
#include "pc/console.h"
#include "pc/linux_options.h"
#include "pc/program_exit.h"
#include "pc/program_frame.h"

namespace {

// The array size must equal the number of options listed; each option named in the usage text has
// to appear here for the parser to accept it.
constexpr std::array<pc::KnownLinuxOption, 9> LinuxOptionsKnown{
    pc::HelpOption,       pc::VersionOption,   loader::CheckOption,
    loader::StrictOption, loader::WatchOption, loader::DeltaOption,
    loader::ChipOption,   loader::BoardOption, loader::CpuOption};

// The two macros fix this build's adapter base and its variant number, which in turn give the
// program name and the port shown in the help.
constexpr loader::BuildConstants Build{VLOAD_ADAPTER_BASE, VLOAD_VARIANT};

// Builds the help text on every call. The program name and the port appear several times, so that
// the text matches whichever of the three builds is running.
std::string usage() {
    const std::string name = loader::programName(Build);
    // Eight bytes are enough for four hex digits, the H and the terminating NUL: 0378H becomes
    // "0378H".
    char port[8];
    std::snprintf(port, sizeof port, "%04XH", static_cast<unsigned>(VLOAD_ADAPTER_BASE));
    return "Usage: " + name + " FILE h|s|o [OFFSET] [e|o] [-00..-09] [--check|--strict]\n" +  //
           "       " + name +
           " FILE h|s|o [OFFSET] [e|o] [-00..-09] --watch [--delta] [--strict]\n" +  //
           "              [--chip NAME [--board 8|32]] [--cpu NAME]\n" +             //
           "       " + name + " / [-00..-09]\n" +                                    //
           "       " + name + " /P\n" +                                              //
           "       " + name + "\n" +
           "Writes an Intel HEX, Motorola S-record or binary image file into the VELMIR ROM\n"
           "emulator board through the printer port at " +
           port +
           ".\n"
           "\n"
           "DOS words:\n"
           "  FILE       the file to load (a word beginning with / is a switch, except an\n"
           "             absolute path)\n"
           "  h, s, o    its format, by the first letter: Intel HEX, Motorola S-records,\n"
           "             binary image (OBJ file)\n"
           "  OFFSET     four hex digits added to every address (default 0000)\n"
           "  e, o       load only the bytes at even or at odd addresses\n"
           "  -00..-09   lengthen every pause of the write cycle\n"
           "  /          the interactive emulator editor (E, F and . at the VELMIR> prompt)\n"
           "  /P         the printer adapter survey\n"
           "  (none)     the help pages with the board's DIP-switch settings\n"
           "\n"
           "Linux options, anywhere on the line (-- ends them):\n"
           "  --check    a dry run of the download: no port is touched; a report on standard\n"
           "             output of what the download would do that a clean file would not,\n"
           "             and the map of the addresses it writes\n"
           "  --strict   the same check first; the download runs only when it finds nothing,\n"
           "             otherwise its report goes to standard error and nothing is written\n"
           "             (with --watch: a version with findings is not loaded)\n"
           "  --watch    load FILE, then every new version of it as soon as it is saved,\n"
           "             with one status line each, until q or ESC (in a terminal; f loads\n"
           "             in full) or a signal\n"
           "  --delta    with --watch: after the first load, send only the bytes that differ\n"
           "             from what the watch last put there (see vload(1): when it is safe)\n"
           "  --chip NAME\n"
           "             with --check, --strict or --watch: the memory the board stands\n"
           "             in for (2716 2732 2764 27128 27256 6116 6264 62256); the report\n"
           "             shows its DIP switch settings and finds bytes written outside its\n"
           "             window, 0000H to its size - 1\n"
           "  --board 8|32\n"
           "             VELMIR Plus 8 or Plus 32 (default 32); the Plus 8 holds at most 8K\n"
           "  --cpu NAME the processor: z80 8080 8085 8051 start at 0000H; 6502 6800 6809\n"
           "             take their vectors from the top of the chip (needs --chip)\n"
           "  --help     show this help and exit\n"
           "  --version  show the version and exit\n"
           "\n"
           "Environment:\n"
           "  VLOAD_PORT=sim:PATH       a simulated board whose memory is the file PATH\n"
           "  VLOAD_PORT=/dev/parportN  that parallel port (default: the one at " +
           port +
           ")\n"
           "  VLOAD_TRACE=PATH          append one line per port event to PATH\n"
           "  VLOAD_LPT_TABLE=AAAA,BBBB,CCCC  the printer table the survey reads\n"
           "\n"
           "Exit status:\n"
           "  0    the operation completed (--check: nothing was found; --watch: q or ESC)\n"
           "  1    a download failed or the port could not be reached or was lost, or\n"
           "       --check or --strict found something, or the report could not be written\n"
           "  2    the command line asked for nothing the loader can do, or a bad option\n"
           "       (--check, --strict and --watch need a download; an unknown chip, board\n"
           "       or cpu)\n"
           "  N      reading the file failed with system error N (Runtime error N ...)\n"
           "  128+N  ended by signal N (129 hang-up, 130 Ctrl C, 143 SIGTERM); the board\n"
           "         is released first\n"
           "\n"
           "See the manual page vload(1).\n";
}

}  // namespace

int main(int argc, char** argv) {
    // Computed once and captured by reference in the lambda, which uses it as the prefix of its
    // refusal message.
    const std::string name = loader::programName(Build);
    const pc::ProgramFrame frame{.name = name,
                                 .options = LinuxOptionsKnown,
                                 .usage = usage,
                                 .words = loader::splitCommandTail};
    // The value the lambda returns becomes the process's exit status.
    return pc::runProgram(frame, argc, argv, [&name](const pc::LinuxOptions& options) {
        // watchRefusal yields a message when the options are combined in a way the watch cannot
        // use. That message goes to standard error, and the run ends with the bad-option status
        // before anything else happens.
        if (auto refused = loader::watchRefusal(options)) {
            std::fprintf(stderr, "%s: %s\n", name.c_str(), refused->c_str());
            return static_cast<int>(pc::ExitBadOption);
        }
        // This runner stays default-constructed unless --watch is given; runLoader receives it
        // either way.
        loader::DownloadRunner watch;
        if (options.has(loader::WatchOption.name)) {
            // An empty result ends the run with the bad-option status, which covers an unknown
            // chip, board or cpu according to the help text.
            auto target = loader::targetOfOptions(options, Build);
            if (!target) return static_cast<int>(pc::ExitBadOption);
            // The order of the fields is fixed: delta first, then strict, then the target.
            watch = loader::watchRunner({options.has(loader::DeltaOption.name),
                                         options.has(loader::StrictOption.name), *target});
        } else if (auto ended = loader::runCheckOptions(options, Build)) {
            // Before the console: the dry run needs no terminal, and its
            // report is plain text.
            return *ended;
        }
        // Each run starts from the defaults: DelaySetting 1 and HexDigitsOk true.
        loader::LoaderState state;
        pc::StandardConsole standard;
        // Descriptor 2 is standard error, so diagnostics from runLoader are kept apart from the
        // console output.
        pc::FdSink errors(2);
        return loader::runLoader(options.words, standard.console(), errors, state, Build, watch);
    });
}
