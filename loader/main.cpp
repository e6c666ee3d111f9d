#include <exception>
#include <iostream>

#include "loader/command_line.h"
#include "loader/dispatch.h"
#include "pc/console.h"
#include "pc/program_exit.h"
#include "pc/signals.h"

int main(int argc, char** argv) {
    pc::installSignalHandlers();
    const loader::BuildConstants build{VLOAD_ADAPTER_BASE, VLOAD_VARIANT};
    loader::LoaderState state;
    int status = loader::ExitFailed;
    try {
        pc::StandardConsole standard;
        pc::FdSink errors(2);
        try {
            status = loader::runLoader(loader::splitCommandTail(argc, argv), standard.console(),
                                       errors, state, build);
        } catch (const pc::ProgramExit& exit) {
            status = exit.status;
        }
    } catch (const std::exception& e) {
        std::cerr << "vload: " << e.what() << "\n";
    }
    return status;
}
