/*
 * Runs pc::Console over a string source and sink. It checks that a line feed or a CR LF pair
 * becomes one Enter, that an extended key comes through as two bytes, and that written text is
 * held back until a key is read.
 */
#include "pc/console.h"

#include <gtest/gtest.h>
#include <unistd.h>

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
    // Writing and clearing the screen send nothing yet; the key read passes the whole buffer on,
    // with the clear seen as a form feed.
    EXPECT_EQ(out.text, "");
    console.readKey();
    EXPECT_EQ(out.text, "prompt\a\b\f");
}

TEST(FdSource, BytesTypedInLineModeReadLineFeedsAsEnter) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    ASSERT_EQ(write(fds[1], "C 0\nab", 6), 6);
    pc::FdSource source(fds[0]);
    source.typedInLineMode(5);  // what the terminal held when the program took it
    std::string read;
    for (int i = 0; i < 6; ++i) read.push_back(static_cast<char>(source.readByte(-1)));
    ASSERT_EQ(write(fds[1], "\n", 1), 1);  // typed raw: Ctrl J stays a line feed
    read.push_back(static_cast<char>(source.readByte(-1)));
    // Of the five bytes typed in line mode, "C 0\na", the line feed became a CR. The later raw
    // line feed is past that count and stays a line feed.
    EXPECT_EQ(read, "C 0\rab\n");
    close(fds[0]);
    close(fds[1]);
}

}  // namespace
