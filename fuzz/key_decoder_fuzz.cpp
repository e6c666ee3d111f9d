// The console's terminal key decoder on any byte stream, with the sequences of a common terminal:
// every keystroke gives nothing, one plain code, or 00H and a scan code, and the input is used up.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "pc/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pc::StringSource source(std::string(reinterpret_cast<const char*>(data), size));
    pc::KeyDecoder decoder(pc::commonKeySequences());
    std::vector<std::uint8_t> codes;
    std::size_t keystrokes = 0;
    while (decoder.next(source, codes)) {
        if (++keystrokes > size) std::abort();  // a keystroke that reads nothing
        if (codes.size() > 2) std::abort();
        if (codes.size() == 2 && codes[0] != 0) std::abort();
        if (codes.size() == 1 && codes[0] == 0) std::abort();
        if (!codes.empty() && !decoder.lastUnknownSequence().empty()) std::abort();
    }
    if (decoder.holdsBytes()) std::abort();  // the input is used up
    return 0;
}
