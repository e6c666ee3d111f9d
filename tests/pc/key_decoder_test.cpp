#include "pc/key_decoder.h"

#include <gtest/gtest.h>

namespace {

using Codes = std::vector<std::uint8_t>;

const std::vector<pc::KeySequence> table = {{"\x1bOA", pc::scan::Up},    {"\x1bOD", pc::scan::Left},
                                            {"\x1b[18~", 0x41},          {"\x1bOP", pc::scan::F1},
                                            {"\x1b[1~", pc::scan::Home}, {"\x1bOM", 0x0D, false}};

// Every keystroke of the input, decoded one after the other.
std::vector<Codes> decodeAll(const std::string& input) {
    pc::StringSource source(input);
    std::vector<Codes> keys;
    Codes codes;
    while (pc::decodeKeystroke(source, table, codes)) keys.push_back(codes);
    return keys;
}

TEST(KeyDecoder, TurnsTerminalKeysIntoPcCodes) {
    struct Case {
        const char* name;
        std::string input;
        std::vector<Codes> expected;
    } cases[] = {
        {"plain characters", "a1", {{'a'}, {'1'}}},
        {"arrow", "\x1bOA", {{0x00, 0x48}}},
        {"function key F7 as its scan code", "\x1b[18~", {{0x00, 0x41}}},
        {"both backspaces", std::string("\x7f\x08"), {{0x08}, {0x08}}},
        {"lone ESC at the end of input", "\x1b", {{0x1B}}},
        {"Enter and Ctrl-J stay apart", "\r\n", {{0x0D}, {0x0A}}},
        {"keypad Enter is a plain Enter", "\x1bOM", {{0x0D}}},
        {"unknown CSI sequence dropped whole", "\x1b[99;5~x", {{}, {'x'}}},
        {"unknown SS3 sequence dropped whole", "\x1bOzq", {{}, {'q'}}},
        {"a raw NUL is no extended key", std::string("\0z", 2), {{}, {'z'}}},
    };
    for (const auto& c : cases) EXPECT_EQ(decodeAll(c.input), c.expected) << c.name;
}

}  // namespace
