// hexconv's whole conversion on any source file: the first byte is the format answer, the rest is
// the source; the output goes to a file in memory. Inputs of even length convert with --strict,
// so the check looks on.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/memory_file.h"
#include "hexconv/converter.h"
#include "pc/program_exit.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    static fuzzing::MemoryFile source;
    static fuzzing::MemoryFile output;
    source.fill(data + 1, size - 1);
    std::vector<std::string> words = {source.path(), output.path(),
                                      std::string(1, static_cast<char>(data[0]))};
    pc::StringSource keys("");
    pc::StringSink screen;
    pc::StringSink errors;
    pc::Console console(keys, screen);
    hexconv::ConvertSettings settings;
    settings.strict = size % 2 == 0;
    try {
        hexconv::runConverter(words, settings, console, errors);
    } catch (const pc::ProgramExit&) {
    }
    return 0;
}
