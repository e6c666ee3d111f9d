#include <array>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "converter.h"
#include "memory_reserve.h"
#include "pc/byte_io.h"
#include "pc/console.h"
#include "pc/linux_options.h"
#include "pc/signals.h"

namespace {

constexpr std::array<pc::LinuxOptionSpec, 2> LinuxOptionsKnown{pc::HelpOption, pc::VersionOption};

constexpr const char* Usage =
    "Usage: hexconv [SOURCE [OUTPUT [FORMAT]]]\n"
    "Turns an Intel 80/86, Motorola S1 or Tektronix hex file into a binary image that\n"
    "begins at address 0000H; bytes that no record sets are 00H.\n"
    "\n"
    "DOS words (what is missing is asked for, in this order):\n"
    "  SOURCE     the hex file to read\n"
    "  OUTPUT     the binary image to write (replaced when it exists)\n"
    "  FORMAT     by its first letter, in either case: I Intel, M Motorola S1, T Tektronix\n"
    "\n"
    "Linux options, anywhere on the line (-- ends them):\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Exit status:\n"
    "  0    the image was written\n"
    "  1    the source, the format, the output or an answer failed (one line says which)\n"
    "  2    a bad option\n"
    "  128+N  ended by signal N (130 Ctrl C, 143 SIGTERM)\n"
    "\n"
    "See the manual page hexconv(1).\n";

}  // namespace

int main(int argc, char** argv) {
    pc::installSignalHandlers();
    pc::FdSink errors(2);
    if (!hexconv::keepMemoryReserve()) {
        pc::FdSink(1).writeBytes(hexconv::AllocationFailure);
        return 1;
    }
    int status;
    try {
        const pc::LinuxOptions options = pc::takeLinuxOptions(
            std::vector<std::string>(argv + 1, argv + argc), LinuxOptionsKnown);
        if (auto answered =
                pc::answerCommonOptions(options, "hexconv", Usage, std::cout, std::cerr))
            return *answered;
        // The console goes out of scope before returning: its output is handed on and the terminal
        // restored on every way out.
        pc::StandardConsole standard;
        status = hexconv::runConverter(options.words, standard.console(), errors);
    } catch (const std::bad_alloc&) {
        // Not even the console could be had, or the message did not fit in it any more.
        pc::FdSink(1).writeBytes(hexconv::AllocationFailure);
        return 1;
    }
    return pc::finalStatus(status);
}
