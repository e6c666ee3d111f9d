/*
 * Entry point of hexconv. The program frame is given the eight known Linux options, the usage, the
 * memory reserve and the out-of-memory message, and calls the lambda with the options it parsed.
 * The lambda turns those options into ConvertSettings and refuses bad ones with status 2. It then
 * runs either the check, which writes a plain report to standard output, or the interactive
 * conversion on a standard console with standard error for its own messages. Settings are read
 * before either run, so a bad option ends the program before any banner, prompt or file.
 */
#include <array>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "check_run.h"
#include "converter.h"
#include "image/hex_digits.h"
#include "memory_reserve.h"
#include "pc/byte_io.h"
#include "pc/console.h"
#include "pc/linux_options.h"
#include "pc/program_frame.h"

namespace {

constexpr pc::KnownLinuxOption CheckOption{"--check"};
constexpr pc::KnownLinuxOption StrictOption{"--strict"};
// The true marks options that take a value, which readSettings reads through options.value.
constexpr pc::KnownLinuxOption FillOption{"--fill", true};
constexpr pc::KnownLinuxOption ChipOption{"--chip", true};
constexpr pc::KnownLinuxOption BoardOption{"--board", true};
constexpr pc::KnownLinuxOption CpuOption{"--cpu", true};
constexpr std::array<pc::KnownLinuxOption, 8> LinuxOptionsKnown{
    pc::HelpOption, pc::VersionOption, CheckOption, StrictOption,
    FillOption,     ChipOption,        BoardOption, CpuOption};

constexpr const char* Usage =
    "Usage: hexconv [--strict] [--fill XX] [SOURCE [OUTPUT [FORMAT]]]\n"
    "       hexconv --check [--fill XX] SOURCE OUTPUT FORMAT\n"
    "       (both with [--chip NAME [--board 8|32]] [--cpu NAME])\n"
    "Turns an Intel 80/86, Motorola S1 or Tektronix hex file into a binary image that\n"
    "begins at address 0000H; bytes that no record sets are 00H unless --fill says.\n"
    "\n"
    "DOS words (what is missing is asked for, in this order):\n"
    "  SOURCE     the hex file to read\n"
    "  OUTPUT     the binary image to write (replaced when it exists)\n"
    "  FORMAT     by its first letter, in either case: I Intel, M Motorola S1,\n"
    "             T Tektronix\n"
    "\n"
    "Linux options, anywhere on the line (-- ends them):\n"
    "  --check    write no file: report on standard output what the conversion\n"
    "             would do that a clean file would not, and the map of the bytes\n"
    "             stored\n"
    "  --strict   write the output only when the check finds nothing; otherwise its\n"
    "             report goes to standard error\n"
    "  --fill XX  the byte for addresses that no record sets (two hex digits,\n"
    "             default 00)\n"
    "  --chip NAME\n"
    "             the memory to program (2716 2732 2764 27128 27256 6116 6264\n"
    "             62256): the output is exactly its size, and a byte past its end is\n"
    "             refused; the check shows its DIP switch settings on the board and\n"
    "             finds bytes outside the board's window, 0000H to its size - 1\n"
    "  --board 8|32\n"
    "             the check's board, VELMIR Plus 8 or Plus 32 (default 32); the\n"
    "             Plus 8 holds at most 8K\n"
    "  --cpu NAME the check's processor: z80 8080 8085 8051 start at 0000H; 6502\n"
    "             6800 6809 take their vectors from the top of the chip (needs\n"
    "             --chip)\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Exit status:\n"
    "  0    the image was written (--check: nothing was found)\n"
    "  1    the source, the format, the output or an answer failed (one line\n"
    "       says which), --check or --strict found something, the report could\n"
    "       not be written, or a byte lies past the end of the --chip\n"
    "  2    a bad option (an unknown chip, board or cpu among them)\n"
    "  128+N  ended by signal N (129 hang-up, 130 Ctrl C, 143 SIGTERM); an\n"
    "         unfinished output is removed\n"
    "\n"
    "See the manual page hexconv(1).\n";

// The usage as the program frame takes it.
std::string usageText() {
    return Usage;
}

// "FF", "00", "ea": exactly two hex digits.
std::optional<std::uint8_t> fillByte(const std::string& text) {
    // Both characters must be hex digits: "ea" gives EAH, while "e", "0x" or "100" are refused.
    if (text.size() != 2) return std::nullopt;
    int high = image::hexDigitValue(text[0]);
    int low = image::hexDigitValue(text[1]);
    if (high < 0 || low < 0) return std::nullopt;
    // The high digit times 16 plus the low one: "7F" gives 7*16+15 = 127.
    return static_cast<std::uint8_t>(high * 16 + low);
}

// What --check, --strict and --fill ask for; a line on `errors` and status 2 when they cannot be
// used as given.
std::optional<int> readSettings(const pc::LinuxOptions& options, hexconv::ConvertSettings& settings,
                                std::ostream& errors) {
    // --fill is judged first, so a bad fill value is reported even when a chip, board or cpu name
    // is bad too.
    if (auto fill = options.value(FillOption.name)) {
        auto value = fillByte(*fill);
        if (!value) {
            errors << "hexconv: --fill takes two hex digits (00 to FF), not '" << *fill
                   << "'; try 'hexconv --help'\n";
            return pc::ExitBadOption;
        }
        settings.fill = *value;
    }
    settings.strict = options.has(StrictOption.name);
    // Chip, board and cpu are judged together, because a cpu that takes its vectors from the top
    // of the chip needs a chip; the choice holds either a target or the reason for refusing.
    image::TargetChoice choice =
        image::targetNamed(options.value(ChipOption.name), options.value(BoardOption.name),
                           options.value(CpuOption.name));
    if (!choice.target) {
        errors << "hexconv: " << choice.refusal << "; try 'hexconv --help'\n";
        return pc::ExitBadOption;
    }
    settings.target = *choice.target;
    // Only --check needs all three words: the conversion asks for whatever is missing, but the
    // check has no console to ask on.
    if (options.has(CheckOption.name) && options.words.size() < 3) {
        errors << "hexconv: --check takes SOURCE, OUTPUT and FORMAT from the command line; try "
                  "'hexconv --help'\n";
        return pc::ExitBadOption;
    }
    // Nothing returned means the settings can be used and the run goes on.
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    const pc::ProgramFrame frame{.name = "hexconv",
                                 .options = LinuxOptionsKnown,
                                 .usage = usageText,
                                 .keepMemoryReserve = hexconv::keepMemoryReserve,
                                 .outOfMemory = hexconv::AllocationFailure};
    return pc::runProgram(frame, argc, argv, [](const pc::LinuxOptions& options) {
        hexconv::ConvertSettings settings;
        // A status from readSettings ends the run before either the check or the conversion
        // starts.
        if (auto refused = readSettings(options, settings, std::cerr)) return *refused;
        if (options.has(CheckOption.name)) {
            // No console: the report is plain text, and nothing is asked.
            return hexconv::runCheck(options.words, settings);
        }
        // The console goes out of scope before returning: its output is
        // handed on and the terminal restored on every way out.
        pc::StandardConsole standard;
        // The converter's own messages, such as the --strict report and the refusal for a byte
        // past the chip, go to descriptor 2, apart from the console's screen.
        pc::FdSink errors(2);
        return hexconv::runConverter(options.words, settings, standard.console(), errors);
    });
}
