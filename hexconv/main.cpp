#include <new>
#include <string>
#include <vector>

#include "converter.h"
#include "memory_reserve.h"
#include "pc/byte_io.h"
#include "pc/console.h"
#include "pc/signals.h"

int main(int argc, char** argv) {
    pc::installSignalHandlers();
    pc::FdSink errors(2);
    if (!hexconv::keepMemoryReserve()) {
        pc::FdSink(1).writeBytes(hexconv::AllocationFailure);
        return 1;
    }
    try {
        std::vector<std::string> words(argv + 1, argv + argc);
        // The console goes out of scope before returning: its output is handed on and the terminal
        // restored on every way out.
        pc::StandardConsole standard;
        return hexconv::runConverter(words, standard.console(), errors);
    } catch (const std::bad_alloc&) {
        // Not even the console could be had, or the message did not fit in it any more.
        pc::FdSink(1).writeBytes(hexconv::AllocationFailure);
        return 1;
    }
}
