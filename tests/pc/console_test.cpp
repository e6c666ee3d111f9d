#include "pc/console.h"

#include <gtest/gtest.h>

namespace {

TEST(StreamConsole, LineFeedAndCrLfAreOneEnterEach) {
    pc::StringSource in("a\nb\r\nc\r\r\n");
    pc::StringSink out;
    pc::Console console(in, out);
    std::string keys;
    while (auto key = console.readKey()) keys.push_back(static_cast<char>(*key));
    EXPECT_EQ(keys, "a\rb\rc\r\r");
}

TEST(StreamConsole, ExtendedKeysPassAsTwoBytesAndNoKeyIsEverWaiting) {
    pc::StringSource in(std::string("\0\x48", 2));
    pc::StringSink out;
    pc::Console console(in, out);
    EXPECT_FALSE(console.keyWaiting());
    EXPECT_EQ(console.readKey(), 0x00);
    EXPECT_EQ(console.readKey(), 0x48);
    EXPECT_EQ(console.readKey(), std::nullopt);
}

TEST(StreamConsole, OutputIsHandedOnBeforeAKeyIsRead) {
    pc::StringSource in("x");
    pc::StringSink out;
    pc::Console console(in, out);
    console.write("prompt\a\b");
    console.clearScreen();
    EXPECT_EQ(out.text, "");
    console.readKey();
    EXPECT_EQ(out.text, "prompt\a\b\f");
}

}  // namespace
