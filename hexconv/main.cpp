#include <string>
#include <vector>

#include "converter.h"
#include "pc/console.h"
#include "pc/program_exit.h"
#include "pc/signals.h"

int main(int argc, char** argv) {
    pc::installSignalHandlers();
    int status;
    {
        // The console goes out of scope before returning: its output is handed on and the terminal
        // restored on every way out.
        pc::StandardConsole standard;
        try {
            status = hexconv::runConverter(std::vector<std::string>(argv + 1, argv + argc),
                                           standard.console());
        } catch (const pc::ProgramExit& exit) {
            status = exit.status;
        }
    }
    return pc::finalStatus(status);
}
