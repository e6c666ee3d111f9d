// The console's terminal key decoder on any byte stream, with the sequences of a common terminal:
// every keystroke gives nothing, one plain code, or 00H and a scan code, and the input is used up.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "pc/key_decoder.h"

namespace {

const std::vector<pc::KeySequence>& keyTable() {
    static const std::vector<pc::KeySequence> table = {
        {"\x1b[A", pc::scan::Up},      {"\x1b[B", pc::scan::Down},
        {"\x1b[D", pc::scan::Left},    {"\x1b[C", pc::scan::Right},
        {"\x1bOA", pc::scan::Up},      {"\x1bOB", pc::scan::Down},
        {"\x1b[H", pc::scan::Home},    {"\x1b[F", pc::scan::End},
        {"\x1b[1~", pc::scan::Home},   {"\x1b[4~", pc::scan::End},
        {"\x1b[5~", pc::scan::PageUp}, {"\x1b[6~", pc::scan::PageDown},
        {"\x1b[2~", pc::scan::Insert}, {"\x1b[3~", pc::scan::Delete},
        {"\x1bOP", pc::scan::F1},      {"\x1b[21~", pc::scan::F10},
        {"\x1bOM", 0x0D, false},
    };
    return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pc::StringSource source(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<std::uint8_t> codes;
    std::size_t keystrokes = 0;
    while (pc::decodeKeystroke(source, keyTable(), codes)) {
        if (++keystrokes > size) std::abort();  // a keystroke that reads nothing
        if (codes.size() > 2) std::abort();
        if (codes.size() == 2 && codes[0] != 0) std::abort();
        if (codes.size() == 1 && codes[0] == 0) std::abort();
    }
    return 0;
}
