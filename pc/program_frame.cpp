#include "program_frame.h"

#include <exception>
#include <iostream>
#include <new>

#include "byte_io.h"
#include "program_exit.h"
#include "signals.h"

namespace pc {

namespace {

int runFramed(const ProgramFrame& frame, int argc, char** argv,
              const std::function<int(const LinuxOptions& options)>& body) {
    auto outOfMemory = [&] {
        FdSink(1).writeBytes(frame.outOfMemory);
        return ExitFailure;
    };
    if (frame.keepMemoryReserve != nullptr && !frame.keepMemoryReserve()) return outOfMemory();
    int status = ExitFailure;
    try {
        const std::vector<std::string> words =
            frame.words != nullptr ? frame.words(argc, argv)
                                   : std::vector<std::string>(argv + 1, argv + argc);
        const LinuxOptions options = takeLinuxOptions(words, frame.options);
        if (auto answered =
                answerCommonOptions(options, frame.name, frame.usage(), std::cout, std::cerr))
            return *answered;
        status = body(options);
    } catch (const ProgramExit& exit) {
        status = exit.status;
    } catch (const std::bad_alloc& refused) {
        // Not even the console could be had, or the message did not fit in it any more.
        if (!frame.outOfMemory.empty()) return outOfMemory();
        std::cerr << frame.name << ": " << refused.what() << "\n";
    } catch (const std::exception& e) {
        std::cerr << frame.name << ": " << e.what() << "\n";
    }
    return status;
}

}  // namespace

int runProgram(const ProgramFrame& frame, int argc, char** argv,
               const std::function<int(const LinuxOptions& options)>& body) {
    installSignalHandlers();
    int status = runFramed(frame, argc, argv, body);
    // The body's objects are gone (terminal restored, board released, files closed); what the
    // streams still hold goes out before a signal can end the program.
    std::cout.flush();
    std::cerr.flush();
    return endRun(status);
}

}  // namespace pc
