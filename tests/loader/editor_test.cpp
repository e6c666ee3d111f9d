// The editor's command language driven through a stream console against a recording board.
#include <gtest/gtest.h>

#include "loader/banner.h"
#include "loader/emulator_editor.h"
#include "loader/link/port_link.h"
#include "pc/program_exit.h"
#include "tests/loader/expected_screens.h"
#include "tests/loader/link/recording_board.h"

namespace {

using loadertest::editorBanner;

// One editor session over the given keys; `screen` is what it wrote after its banner.
struct Session {
    loadertest::RecordingBoard board;
    loadertest::CountingPacer pacer;
    loader::LoaderState state;
    std::string screen;
    std::string errors;  // the loader's own messages
    int status = 0;      // the status of an early end

    explicit Session(const std::string& keys, long writesBeforeLoss = -1) {
        board.writesBeforeLoss = writesBeforeLoss;
        pc::StringSource in(keys);
        pc::StringSink out;
        pc::StringSink errorSink;
        {
            pc::Console console(in, out);
            loader::PortLink link(board, pacer, nullptr, console, state);
            loader::Diagnostics diagnostics(console, errorSink, "vload2");
            try {
                loader::EditEmulator(console, link, state, diagnostics);
            } catch (const pc::ProgramExit& e) {
                status = e.status;
            }
        }
        EXPECT_TRUE(out.text.starts_with(editorBanner()));
        screen = out.text.substr(std::min(out.text.size(), editorBanner().size()));
        errors = errorSink.text;
    }
};

TEST(EmulatorEditor, ClearsTheScreenDrawsItsBoxAndLeavesOnAPoint) {
    Session s(".anything after the point\nE 1000\n");
    EXPECT_EQ(s.screen, "VELMIR>.anything after the point\n");
    EXPECT_TRUE(s.board.log.empty());
}

TEST(EmulatorEditor, EnterDataWritesTypedBytesAndSkipsSpaces) {
    Session s("E 1000\n1234 5 .\n.\n");
    EXPECT_EQ(s.screen, "VELMIR>E 1000\n\n1000H:12 34 -- 5  \b\b\b-- .\nVELMIR>\nVELMIR>.\n");
    EXPECT_EQ(s.board.bytesAt(0x1000, 4), (std::vector<int>{0x12, 0x34, -1, -1}));
    EXPECT_EQ(s.board.stores, 2);
    // Every typed byte is its own transfer: poke, then release.
    EXPECT_EQ(s.board.releases(), 2);
    EXPECT_EQ(s.board.log.back(), "C04");
    // A poke has no leading pause: 10 register writes, 10 pauses each.
    EXPECT_EQ(s.pacer.pauses.size(), 20u);
}

TEST(EmulatorEditor, LowerCaseIsAcceptedAndEchoedAsTyped) {
    Session s("e 00ff\nab.\n.\n");
    EXPECT_EQ(s.screen, "VELMIR>e 00ff\n\n00FFH:ab .\nVELMIR>\nVELMIR>.\n");
    EXPECT_EQ(s.board.memory[0x00FF], 0xAB);
}

TEST(EmulatorEditor, KeysOutsideTheSetsAreIgnoredAndAPointWaitsForASecondDigit) {
    // After a first digit neither ".", Enter, Backspace nor Esc counts; "." then ends the entry.
    Session s(
        "E 2000\nxG\r\b\x1b"
        "1.\r\b\x1bz2.\n.\n");
    EXPECT_EQ(s.screen, "VELMIR>E 2000\n\n2000H:12 .\nVELMIR>\nVELMIR>.\n");
    EXPECT_EQ(s.board.bytesAt(0x2000, 2), (std::vector<int>{0x12, -1}));
}

TEST(EmulatorEditor, ExtendedKeysTypeOnlyWhenTheirScanCodeIsInTheSet) {
    // Up (48H "H") and F1 (3BH ";") type nothing; F7 (41H) is taken as "A", F10 (44H) as "D".
    Session s(
        std::string("E 3000\n\0\x48\0\x3B\0\x41"
                    "5\0\x44\0\x50"
                    "0.\n.\n",
                    24));
    EXPECT_EQ(s.screen, "VELMIR>E 3000\n\n3000H:A5 D0 .\nVELMIR>\nVELMIR>.\n");
    EXPECT_EQ(s.board.bytesAt(0x3000, 2), (std::vector<int>{0xA5, 0xD0}));
}

TEST(EmulatorEditor, EightEntriesALineAndTheHeaderWrapsPastFFFF) {
    Session s("E FFF8\n0001      77.\n.\n");
    EXPECT_EQ(s.screen,
              "VELMIR>E FFF8\n\nFFF8H:00 01 -- -- -- -- -- -- \n0000H:77 .\nVELMIR>\nVELMIR>.\n");
    EXPECT_EQ(s.board.memory[0x0000], 0x77);
}

TEST(EmulatorEditor, ASecondKeySpaceDropsTheEntry) {
    Session s("E FFF8\n00011 2 3 4 5 6 77.\n.\n");
    std::string line =
        "FFF8H:00 01 1  \b\b\b-- 2  \b\b\b-- 3  \b\b\b-- 4  \b\b\b-- 5  \b\b\b-- 6  \b\b\b-- \n";
    EXPECT_EQ(s.screen, "VELMIR>E FFF8\n\n" + line + "0000H:77 .\nVELMIR>\nVELMIR>.\n");
    EXPECT_EQ(s.board.memory[0xFFF8], 0x00);
    EXPECT_EQ(s.board.memory[0xFFF9], 0x01);
    EXPECT_EQ(s.board.memory[0xFFFA], -1);
    EXPECT_EQ(s.board.memory[0x0000], 0x77);
    EXPECT_EQ(s.board.stores, 3);
}

TEST(EmulatorEditor, CommandErrorsReturnToThePromptWithoutWriting) {
    struct Case {
        const char* line;
        const char* message;
    } cases[] = {
        {"E 12", "\a Error Enter\n"},
        {"E1234", "\a Error Enter\n"},
        {"E 12G4", "\aError data hex\n"},
        {"e 12 4", "\aError data hex\n"},
        {"F 0 FF 1", "\a Error Fill\n"},
        {"F 0000 00FF 5", "\a Error Fill\n"},
        {"F 0000-00FF 55", "\a Error Fill\n"},
        {"F 0000 00FF-55", "\a Error Fill\n"},
        {"F 0000 00FF 5x", "\aError data hex\n"},
        {"F 000G 00FF 55", "\aError data hex\n"},
        {"F 0000 0G00 55", "\aError data hex\n"},
        {" E 1000", "\a No Commend\n"},
        {"X", "\a No Commend\n"},
        {"Q", "\a No Commend\n"},
    };
    for (const auto& c : cases) {
        Session s(std::string(c.line) + "\n.\n");
        EXPECT_EQ(s.screen, "VELMIR>" + std::string(c.line) + "\n" + c.message + "VELMIR>.\n")
            << c.line;
        EXPECT_TRUE(s.board.log.empty()) << c.line;
    }
}

TEST(EmulatorEditor, FillReportsTheValueAsTypedAndTheCount) {
    struct Case {
        const char* line;
        const char* report;  // after the progress marks
        int first, last, value;
    } cases[] = {
        {"F 0000 00FF 55", " Fill data 55H  0100H Byte\n", 0x0000, 0x00FF, 0x55},
        {"f 0000 000f aa extra", " Fill data aaH  0010H Byte\n", 0x0000, 0x000F, 0xAA},
        {"F 1234 1234 0a", " Fill data 0aH  0001H Byte\n", 0x1234, 0x1234, 0x0A},
        {"F 2000 1000 AA", " Fill data AAH  0000H Byte\n", -1, -1, 0},
    };
    for (const auto& c : cases) {
        Session s(std::string(c.line) + "\n.\n");
        std::string expected = "VELMIR>" + std::string(c.line) + "\n";
        if (c.first >= 0 && (c.first & 0xFF) == 0) expected += "\b-";
        EXPECT_EQ(s.screen, expected + c.report + "VELMIR>.\n") << c.line;
        long count = c.first < 0 ? 0 : c.last - c.first + 1;
        EXPECT_EQ(s.board.stores, count) << c.line;
        if (c.first >= 0) {
            EXPECT_EQ(s.board.memory[c.first], c.value);
            EXPECT_EQ(s.board.memory[c.last], c.value);
            EXPECT_EQ(s.board.memory[(c.last + 1) & 0xFFFF], -1);
        }
        // One release at the end, also when the range gave no write.
        EXPECT_EQ(s.board.releases(), 1) << c.line;
        EXPECT_EQ(s.board.log.back(), "C04");
    }
}

TEST(EmulatorEditor, FillingAllMemoryWritesEveryAddressAndCountsWrapToZero) {
    Session s("F 0000 FFFF 00\n.\n");
    std::string marks;
    for (int page = 0; page < 256; ++page) marks += std::string("\b") + "-/|\\"[page % 4];
    EXPECT_EQ(s.screen,
              "VELMIR>F 0000 FFFF 00\n" + marks + " Fill data 00H  0000H Byte\nVELMIR>.\n");
    EXPECT_EQ(s.board.stores, 65536);
    EXPECT_EQ(s.board.memory[0xFFFF], 0x00);
    EXPECT_EQ(s.board.releases(), 1);
}

TEST(EmulatorEditor, TheEndOfInputLeavesByteEntryAndThenTheEditor) {
    struct Case {
        std::string keys, screen;
        int stores;
    } cases[] = {
        {"", "VELMIR>\n", 0},
        {"E 10", "VELMIR>E 10\n", 0},
        {"E 1000\n123", "VELMIR>E 1000\n\n1000H:12 3\nVELMIR>\n", 1},
        {"E 1000\n12 ", "VELMIR>E 1000\n\n1000H:12 -- \nVELMIR>\n", 1},
        {std::string("E 1000\n\0", 8), "VELMIR>E 1000\n\n1000H:\nVELMIR>\n", 0},
    };
    for (const auto& c : cases) {
        Session s(c.keys);
        EXPECT_EQ(s.screen, c.screen);
        EXPECT_EQ(s.board.stores, c.stores);
    }
}

TEST(EmulatorEditor, ALostPortIsReportedAtOnceAndEndsTheEditor) {
    const std::string lost =
        "vload2: lost the test port in the middle of a transfer: Input/output error\n";
    // The first byte's poke and release take 11 writes; the second poke fails at its third.
    Session typed("E 1000\n1234.\n.\n", 13);
    EXPECT_EQ(typed.status, 1);
    EXPECT_EQ(typed.screen, "VELMIR>E 1000\n\n1000H:12 34 \n");
    EXPECT_EQ(typed.errors, lost);
    EXPECT_EQ(typed.board.log.back(), "C04!");  // the release was attempted
    // A fill loses it in its second cycle, after the first mark.
    Session filled("F 0000 00FF 55\n.\n", 15);
    EXPECT_EQ(filled.status, 1);
    EXPECT_EQ(filled.screen, "VELMIR>F 0000 00FF 55\n\b-\n");
    EXPECT_EQ(filled.errors, lost);
    EXPECT_EQ(filled.board.log.back(), "C04!");
}

TEST(EmulatorEditor, ThePromptEditsWithBackspaceAndTakesLongLines) {
    // Backspace takes back characters (none before the first); extended keys type nothing.
    Session edited(
        std::string("\bE 10\b\b\0\x4B"
                    "0020\n12.\n.\n",
                    21));
    EXPECT_EQ(edited.screen, "VELMIR>E 10\b \b\b \b0020\n\n0020H:12 .\nVELMIR>\nVELMIR>.\n");

    // A line past the buffer keeps its start; the extra keys ring the bell.
    std::string line = "F 0000 000F 11" + std::string(113, 'x');
    Session longLine(line + "yz\n.\n");
    EXPECT_EQ(longLine.screen,
              "VELMIR>" + line + "\a\a\n\b- Fill data 11H  0010H Byte\nVELMIR>.\n");
    EXPECT_EQ(longLine.board.stores, 16);
}

}  // namespace
