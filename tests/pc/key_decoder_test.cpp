/*
 * Feeds byte strings through pc::KeyDecoder and compares the keystrokes it yields. Each keystroke
 * is a code list: one plain byte, 0x00 followed by a scan code for an extended key, or nothing for
 * a sequence it drops. A small local table covers single cases, while commonKeySequences is
 * checked for both cursor-key modes and several terminal variants. A recording source shows which
 * reads the decoder makes with a short wait and which with none. A last test reads back the bytes
 * of a sequence the decoder did not know.
 */
#include "pc/key_decoder.h"

#include <gtest/gtest.h>

namespace {

using Codes = std::vector<std::uint8_t>;

// Each entry maps a terminal sequence to a scan code, which decodes as 0x00 followed by that code;
// 0x41 comes out unchanged as the F7 case shows. The entry with false yields its code as a plain
// byte, so keypad Enter gives 0x0D alone.
const std::vector<pc::KeySequence> table = {{"\x1bOA", pc::scan::Up},    {"\x1bOD", pc::scan::Left},
                                            {"\x1b[18~", 0x41},          {"\x1bOP", pc::scan::F1},
                                            {"\x1b[1~", pc::scan::Home}, {"\x1bOM", 0x0D, false},
                                            {"\x1b[[A", pc::scan::F1}};

// Every keystroke of the input, decoded one after the other.
std::vector<Codes> decodeAll(const std::string& input, const std::vector<pc::KeySequence>& keys) {
    pc::StringSource source(input);
    pc::KeyDecoder decoder(keys);
    std::vector<Codes> keystrokes;
    Codes codes;
    while (decoder.next(source, codes)) keystrokes.push_back(codes);
    return keystrokes;
}

struct DecodeCase {
    const char* name;
    std::string input;
    std::vector<Codes> expected;
};

template <std::size_t N>
void expectDecoded(const DecodeCase (&cases)[N], const std::vector<pc::KeySequence>& keys) {
    // The case name is streamed into the failure message, so a failing entry names itself.
    for (const auto& c : cases) EXPECT_EQ(decodeAll(c.input, keys), c.expected) << c.name;
}

TEST(KeyDecoder, TurnsTerminalKeysIntoPcCodes) {
    // An unknown or modified CSI or SS3 sequence is swallowed through its final byte and yields
    // one empty keystroke; the byte after it then stands alone.
    const DecodeCase cases[] = {
        {"plain characters", "a1", {{'a'}, {'1'}}},
        {"arrow", "\x1bOA", {{0x00, 0x48}}},
        {"function key F7 as its scan code", "\x1b[18~", {{0x00, 0x41}}},
        {"both backspaces", std::string("\x7f\x08"), {{0x08}, {0x08}}},
        {"lone ESC at the end of input", "\x1b", {{0x1B}}},
        {"Enter and Ctrl-J stay apart", "\r\n", {{0x0D}, {0x0A}}},
        {"keypad Enter is a plain Enter", "\x1bOM", {{0x0D}}},
        {"unknown CSI sequence dropped whole", "\x1b[99;5~x", {{}, {'x'}}},
        {"modified cursor key dropped whole", "\x1b[1;5A4", {{}, {'4'}}},
        {"unknown SS3 sequence dropped whole", "\x1bOzq", {{}, {'q'}}},
        {"a raw NUL is no extended key", std::string("\0z", 2), {{}, {'z'}}},
        {"Linux console F1", "\x1b[[A", {{0x00, 0x3B}}},
        {"CSI ending in [ when no known key follows", "\x1b[[x", {{}, {'x'}}},
    };
    expectDecoded(cases, table);
}

// ESC followed by every kind of byte: only a known or well-formed sequence is one key; otherwise
// ESC is a key and the bytes after it are typed keys.
TEST(KeyDecoder, EscFollowedByAnythingButASequenceIsAKeyOfItsOwn) {
    // When ESC is followed by a [ or O that no well-formed sequence follows, the [ or O becomes a
    // typed key itself. An ESC met inside such an unfinished sequence starts a fresh one, so ESC [
    // ESC O D gives ESC, '[' and Left.
    const DecodeCase cases[] = {
        {"hex digit",
         "\x1b"
         "C 0",
         {{0x1B}, {'C'}, {' '}, {'0'}}},
        {"letter other than [ and O", "\x1bx", {{0x1B}, {'x'}}},
        {"Enter", "\x1b\r", {{0x1B}, {0x0D}}},
        {"line feed", "\x1b\n", {{0x1B}, {0x0A}}},
        {"another control code", "\x1b\x03", {{0x1B}, {0x03}}},
        {"Backspace", "\x1b\x7f", {{0x1B}, {0x08}}},
        {"a byte above 7FH", "\x1b\xe9", {{0x1B}, {0xE9}}},
        {"space", "\x1b ", {{0x1B}, {' '}}},
        {"ESC", "\x1b\x1b", {{0x1B}, {0x1B}}},
        {"ESC and an arrow", "\x1b\x1bOA", {{0x1B}, {0x00, 0x48}}},
        {"NUL", std::string("\x1b\0", 2), {{0x1B}, {}}},
        {"[ and an ill-formed rest", "\x1b[1\r", {{0x1B}, {'['}, {'1'}, {0x0D}}},
        {"[ and ESC", "\x1b[\x1bOD", {{0x1B}, {'['}, {0x00, 0x4B}}},
        {"[ cut off by the end of input", "\x1b[12", {{0x1B}, {'['}, {'1'}, {'2'}}},
        {"O and a byte that ends no sequence", "\x1bO1", {{0x1B}, {'O'}, {'1'}}},
        {"O and Enter", "\x1bO\r", {{0x1B}, {'O'}, {0x0D}}},
        {"O cut off by the end of input", "\x1bO", {{0x1B}, {'O'}}},
    };
    expectDecoded(cases, table);
}

// Both cursor-key modes are known whatever mode the terminal is in; keys typed ahead (E 0, Down,
// Down, 55, ESC, C 0,3) arrive in one block and come apart as typed.
TEST(KeyDecoder, KnowsBothCursorKeyModesAndTheCommonVariants) {
    // Every variant of one key maps to the same scan code here, for example 0x47 for Home whether
    // it arrives as ESC [ H, ESC O H, ESC [ 1 ~ or ESC [ 7 ~.
    const auto& common = pc::commonKeySequences();
    // In the typed-ahead case, ESC followed by 'C' is no sequence, so it gives ESC and then "C
    // 0,3" key by key, and the command after the ESC is kept whole.
    const DecodeCase cases[] = {
        {"arrows in normal mode",
         "\x1b[A\x1b[B\x1b[C\x1b[D",
         {{0, 0x48}, {0, 0x50}, {0, 0x4D}, {0, 0x4B}}},
        {"arrows in application mode",
         "\x1bOA\x1bOB\x1bOC\x1bOD",
         {{0, 0x48}, {0, 0x50}, {0, 0x4D}, {0, 0x4B}}},
        {"Home and End in both modes and as VT220 keys (xterm, Linux, rxvt)",
         "\x1b[H\x1bOH\x1b[1~\x1b[7~\x1b[F\x1bOF\x1b[4~\x1b[8~",
         {{0, 0x47}, {0, 0x47}, {0, 0x47}, {0, 0x47}, {0, 0x4F}, {0, 0x4F}, {0, 0x4F}, {0, 0x4F}}},
        {"Insert, Delete, PgUp, PgDn",
         "\x1b[2~\x1b[3~\x1b[5~\x1b[6~",
         {{0, 0x52}, {0, 0x53}, {0, 0x49}, {0, 0x51}}},
        {"rxvt's shifted Insert and End", "\x1b[2$\x1b[8$a", {{0, 0x52}, {0, 0x4F}, {'a'}}},
        {"F1-F4 of xterm, rxvt and the Linux console",
         "\x1bOP\x1bOS\x1b[11~\x1b[14~\x1b[[A\x1b[[E",
         {{0, 0x3B}, {0, 0x3E}, {0, 0x3B}, {0, 0x3E}, {0, 0x3B}, {0, 0x3F}}},
        {"F5-F12",
         "\x1b[15~\x1b[17~\x1b[21~\x1b[23~\x1b[24~",
         {{0, 0x3F}, {0, 0x40}, {0, 0x44}, {0, 0x85}, {0, 0x86}}},
        {"typed ahead at start-up",
         "E 0\r\x1b[B\x1b[B55\x1b"
         "C 0,3\r",
         {{'E'},
          {' '},
          {'0'},
          {0x0D},
          {0, 0x50},
          {0, 0x50},
          {'5'},
          {'5'},
          {0x1B},
          {'C'},
          {' '},
          {'0'},
          {','},
          {'3'},
          {0x0D}}},
    };
    expectDecoded(cases, common);
}

// A lone ESC at the end of what has arrived waits a little for more, then is a key; a sequence
// that has begun is decided by its next byte, however late it comes.
TEST(KeyDecoder, OnlyALoneEscWaits) {
    // Serves a fixed list of bytes and records the timeout of every read, returning EndOfInput
    // once the list is spent. A Timeout entry acts as a pause: a read with a timeout of zero or
    // more gets Timeout and moves past it. A read with -1 skips the pause and returns the byte
    // after it.
    class SlowSource : public pc::ByteSource {
      public:
        explicit SlowSource(std::vector<int> bytes) : bytes_(std::move(bytes)) {}
        int readByte(int timeoutMs) override {
            waits.push_back(timeoutMs);
            if (next_ == bytes_.size()) return EndOfInput;
            // -1 in the list stands for a pause longer than any short wait.
            if (bytes_[next_] == Timeout && timeoutMs >= 0) {
                ++next_;
                return Timeout;
            }
            if (bytes_[next_] == Timeout) ++next_;
            return bytes_[next_++];
        }
        // Reports true while any entry remains, a pause entry included.
        bool byteWaiting() override { return next_ < bytes_.size(); }
        std::vector<int> waits;

      private:
        std::vector<int> bytes_;
        std::size_t next_ = 0;
    };
    pc::KeyDecoder decoder(pc::commonKeySequences());
    // The first ESC is followed by a pause, so it stands alone and 'B' is a key of its own. The
    // second ESC is followed at once by '[', so the sequence has begun and its B is read past the
    // pause, giving Down.
    SlowSource source(
        {0x1B, pc::ByteSource::Timeout, 'B', 0x1B, '[', pc::ByteSource::Timeout, 'B'});
    Codes codes;
    ASSERT_TRUE(decoder.next(source, codes));
    EXPECT_EQ(codes, Codes{0x1B});
    ASSERT_TRUE(decoder.next(source, codes));
    EXPECT_EQ(codes, Codes{'B'});
    ASSERT_TRUE(decoder.next(source, codes));
    EXPECT_EQ(codes, (Codes{0x00, 0x50}));
    // The trace is: ESC with -1, then EscapeWaitMs which gets Timeout; 'B' with -1; ESC with -1,
    // then EscapeWaitMs which gets '[' at once; then -1, which passes the pause and returns 'B'.
    EXPECT_EQ(source.waits, (std::vector<int>{-1, pc::EscapeWaitMs, -1, -1, pc::EscapeWaitMs, -1}));
}

TEST(KeyDecoder, TellsTheBytesOfASequenceItDoesNotKnow) {
    pc::StringSource source("\x1b[12;40R\x1b[A");
    pc::KeyDecoder decoder(pc::commonKeySequences());
    Codes codes;
    ASSERT_TRUE(decoder.next(source, codes));
    // ESC [ 12;40 R is not in the table, so it is dropped and its bytes are kept; decoding the
    // known Up key after it clears them.
    EXPECT_EQ(decoder.lastUnknownSequence(), "\x1b[12;40R");
    ASSERT_TRUE(decoder.next(source, codes));
    EXPECT_EQ(decoder.lastUnknownSequence(), "");
}

}  // namespace
