/*
 * Runs readEchoedLine over scripted keys and checks the text, whether input ended, and the echo
 * after a flush. Backspace echoes back-space-back and does nothing on an empty line, a key past
 * the capacity rings the bell, and extended keys or control codes type nothing. The end of input
 * keeps the text typed so far.
 */
#include "pc/line_input.h"

#include <gtest/gtest.h>

namespace {

TEST(EchoedLine, EditsEchoesAndEnds) {
    struct Case {
        const char* name;
        std::string keys;
        std::size_t capacity;
        std::string text;
        bool ended;
        std::string screen;
    } cases[] = {
        {"backspace takes one back", "ab\bc\r", 10, "ac", false, "ab\b \bc\n"},
        {"backspace on an empty line", "\bx\r", 10, "x", false, "x\n"},
        {"past the capacity a key rings", "abc\r", 2, "ab", false, "ab\a\n"},
        {"extended keys and controls type nothing",
         std::string("a\0\x48\t\x1b"
                     "b\r",
                     7),
         10, "ab", false, "ab\n"},
        {"the end of input keeps the text", "ab", 10, "ab", true, "ab\n"},
        {"the end of input after an extended key", std::string("a\0", 2), 10, "a", true, "a\n"},
    };
    for (const auto& c : cases) {
        pc::StringSource in(c.keys);
        pc::StringSink out;
        pc::Console console(in, out);
        pc::EchoedLine line = pc::readEchoedLine(console, c.capacity);
        // Needed because the console holds written text until a key is read; without it the last
        // echo would be missing from out.
        console.flush();
        EXPECT_EQ(line.text, c.text) << c.name;
        EXPECT_EQ(line.inputEnded, c.ended) << c.name;
        EXPECT_EQ(out.text, c.screen) << c.name;
    }
}

}  // namespace
