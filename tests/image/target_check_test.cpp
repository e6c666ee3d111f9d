// The target of a check (--chip, --board, --cpu): the switch rows, the window and the processor's
// start, held against memory written as a test says.
#include "image/target_check.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "image/target.h"

namespace {

using Lines = std::vector<std::string>;

// Memory of 64K addresses of which a test writes some, each by a unit.
class Memory : public image::WrittenMemory {
  public:
    // Records both the byte and its writer, unit 1 by default; a 0 left in writers_ marks an
    // address no one wrote.
    void write(std::uint32_t address, std::uint8_t byte, std::uint64_t unit = 1) {
        writers_[address] = unit;
        bytes_[address] = byte;
    }
    std::uint32_t size() const override { return 65536; }
    // Returns 0 for an address never written, which the checks read as not written, as the 6502
    // case with only 7FFCH written shows.
    std::uint64_t writerOf(std::uint32_t address) const override { return writers_[address]; }
    std::uint8_t byteAt(std::uint32_t address) const override { return bytes_[address]; }

  private:
    std::vector<std::uint64_t> writers_ = std::vector<std::uint64_t>(65536, 0);
    std::vector<std::uint8_t> bytes_ = std::vector<std::uint8_t>(65536, 0);
};

std::string linesNamed(std::uint64_t first, std::uint64_t last) {
    return first == last ? "line " + std::to_string(first)
                         : "lines " + std::to_string(first) + "-" + std::to_string(last);
}

// Builds a target from the option texts, a null pointer standing for an option not given; a
// refusal fails the test with its text, and a default Target lets the test go on.
image::Target target(const char* chip, const char* board = nullptr, const char* cpu = nullptr) {
    auto named = [](const char* v) { return v ? std::optional<std::string>(v) : std::nullopt; };
    image::TargetChoice choice = image::targetNamed(named(chip), named(board), named(cpu));
    EXPECT_TRUE(choice.target) << choice.refusal;
    return choice.target.value_or(image::Target{});
}

// Turns each finding into "line N: text", or "file: text" when its unit is 0, as for a finding
// about the whole file.
Lines findingTexts(const image::TargetReport& report) {
    Lines texts;
    for (const image::Finding& f : report.findings)
        texts.push_back((f.unit == 0 ? std::string("file") : "line " + std::to_string(f.unit)) +
                        ": " + f.text);
    return texts;
}

// The switch rows of a help page, read from its glyphs: "2716" -> {"OFF OFF ...", "OFF ON ..."}.
std::map<std::string, std::pair<std::string, std::string>> switchRowsOf(const std::string& page) {
    // The upper half block stands for ON, the lower half block for OFF, and the chip's label
    // follows the last box-drawing bar.
    const std::string on = "\u2580", off = "\u2584", bar = "\u2502";
    std::map<std::string, std::pair<std::string, std::string>> rows;
    std::ifstream in(std::string(GOLDEN_DIR) + "/loader/" + page);
    EXPECT_TRUE(in) << page;
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> words;
        // Each glyph is several UTF-8 bytes, so a match skips its whole length and any other byte
        // moves on by one.
        for (std::size_t at = 0; at < line.size();) {
            if (line.compare(at, on.size(), on) == 0) {
                words.push_back("ON");
                at += on.size();
            } else if (line.compare(at, off.size(), off) == 0) {
                words.push_back("OFF");
                at += off.size();
            } else {
                ++at;
            }
        }
        // A line with no switch glyph carries no row and is skipped.
        if (words.empty()) continue;
        EXPECT_EQ(words.size(), 16u) << line;
        // The text after the last bar, up to its first space, is the chip name: a label "2716
        // (2K)" gives "2716".
        std::string label = line.substr(line.rfind(bar) + bar.size());
        std::string name = label.substr(0, label.find(' '));
        std::string sw1, sw2;
        // The first eight words make switch 1 and the next eight switch 2, each row joined by
        // single spaces, as in "OFF ON ...".
        for (std::size_t i = 0; i < words.size(); ++i)
            (i < 8 ? sw1 : sw2) += (i % 8 == 0 ? "" : " ") + words[i];
        rows[name] = {sw1, sw2};
    }
    return rows;
}

TEST(TargetCheck, TheSwitchRowsAreThoseTheHelpPagesShow) {
    const std::pair<const char*, const char*> pages[] = {{"8", "switch_page_8k.txt"},
                                                         {"32", "switch_page_32k.txt"}};
    for (const auto& [board, page] : pages) {
        auto rows = switchRowsOf(page);
        ASSERT_EQ(rows.size(), image::MemoryChips.size()) << page;
        for (const image::MemoryChip& chip : image::MemoryChips) {
            const std::string name(chip.name);
            SCOPED_TRACE(name + " on the Plus " + board);
            Memory memory;
            // One written byte inside the window; without a --cpu the report holds just the chip
            // line and the two switch lines.
            memory.write(0, 0x00);
            Lines lines = image::checkTarget(target(name.c_str(), board), memory, linesNamed).lines;
            ASSERT_EQ(lines.size(), 3u);
            EXPECT_EQ(lines[1], "DIP SW 1: " + rows.at(name).first);
            EXPECT_EQ(lines[2], "DIP SW 2: " + rows.at(name).second);
        }
    }
}

// The window's edges on both boards: its last byte is inside, the next one beyond; the Plus 8
// holds 8K whatever the chip.
TEST(TargetCheck, TheWindowEndsAtTheChipsSizeAndThePlus8HoldsAtMost8K) {
    struct Case {
        const char* chip;
        const char* board;
        std::uint32_t window;
        std::string chipLine;
    } cases[] = {
        {"2716", "32", 0x800, "chip: 2716 (2K) on VELMIR Plus 32, window 0000H-07FFH"},
        {"2716", "8", 0x800, "chip: 2716 (2K) on VELMIR Plus 8, window 0000H-07FFH"},
        {"2732", "32", 0x1000, "chip: 2732 (4K) on VELMIR Plus 32, window 0000H-0FFFH"},
        {"2764", "32", 0x2000, "chip: 2764 (8K) on VELMIR Plus 32, window 0000H-1FFFH"},
        {"6116", "32", 0x800, "chip: 6116 (2K) on VELMIR Plus 32, window 0000H-07FFH"},
        {"6264", "8", 0x2000, "chip: 6264 (8K) on VELMIR Plus 8, window 0000H-1FFFH"},
        {"2732", "8", 0x1000, "chip: 2732 (4K) on VELMIR Plus 8, window 0000H-0FFFH"},
        {"2764", "8", 0x2000, "chip: 2764 (8K) on VELMIR Plus 8, window 0000H-1FFFH"},
        {"27128", "32", 0x4000, "chip: 27128 (16K) on VELMIR Plus 32, window 0000H-3FFFH"},
        {"27128", "8", 0x2000,
         "chip: 27128 (16K) on VELMIR Plus 8, window 0000H-1FFFH (the board holds 8K)"},
        {"27256", "32", 0x8000, "chip: 27256 (32K) on VELMIR Plus 32, window 0000H-7FFFH"},
        {"27256", "8", 0x2000,
         "chip: 27256 (32K) on VELMIR Plus 8, window 0000H-1FFFH (the board holds 8K)"},
        {"6116", "8", 0x800, "chip: 6116 (2K) on VELMIR Plus 8, window 0000H-07FFH"},
        {"6264", "32", 0x2000, "chip: 6264 (8K) on VELMIR Plus 32, window 0000H-1FFFH"},
        {"62256", "8", 0x2000,
         "chip: 62256 (32K) on VELMIR Plus 8, window 0000H-1FFFH (the board holds 8K)"},
        {"62256", nullptr, 0x8000, "chip: 62256 (32K) on VELMIR Plus 32, window 0000H-7FFFH"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chipLine);
        image::Target t = target(c.chip, c.board);
        // The window is the chip's size, cut to 2000H on the Plus 8; a chip with no board is set
        // on the Plus 32, as the last case shows.
        EXPECT_EQ(t.windowSize(), c.window);
        Memory inside;
        // A byte at the window's last address draws no finding.
        inside.write(c.window - 1, 0xAA);
        image::TargetReport fits = image::checkTarget(t, inside, linesNamed);
        EXPECT_EQ(fits.lines.at(0), c.chipLine);
        EXPECT_EQ(findingTexts(fits), Lines{});

        Memory past;
        past.write(c.window - 2, 0x11, 3);
        past.write(c.window - 1, 0x11, 3);
        past.write(c.window, 0x22, 3);
        past.write(c.window + 1, 0x22, 4);
        char range[40];
        std::snprintf(range, sizeof range, "%04XH-%04XH", c.window, c.window + 1);
        char window[40];
        std::snprintf(window, sizeof window, "0000H-%04XH", c.window - 1);
        EXPECT_EQ(findingTexts(image::checkTarget(t, past, linesNamed)),
                  Lines{"line 3: lines 3-4 write 2 bytes at " + std::string(range) +
                        ", beyond the window " + window});
    }
}

TEST(TargetCheck, RunsBeyondTheWindowAreOneFindingEachAndAnEmptyWindowIsOne) {
    Memory memory;
    for (std::uint32_t a = 0x2000; a < 0x2010; ++a) memory.write(a, 0, 5);
    memory.write(0x3000, 0, 9);
    EXPECT_EQ(findingTexts(image::checkTarget(target("2764"), memory, linesNamed)),
              (Lines{"line 5: writes 16 bytes at 2000H-200FH, beyond the window 0000H-1FFFH",
                     "line 9: writes 1 byte at 3000H-3000H, beyond the window 0000H-1FFFH",
                     "file: nothing is written inside the window 0000H-1FFFH"}));
}

// Each processor's start: the first bytes at 0000H, or the reset vector at the top of the window
// in its byte order; whatever is not written is a finding.
TEST(TargetCheck, EachProcessorsStartIsShownAndWhatIsMissingFound) {
    // For processors that start at 0000H the line shows the written bytes from there, the z80 case
    // showing three of its four; where 0000H is unwritten both the line and a file finding say so.
    // For the 6502, 6800 and 6809 the line gives the reset vector, the 6502 low byte first (00H
    // F0H gives F000H), the 68xx high byte first, and each vector missing a byte is a finding.
    struct Case {
        const char* chip;
        const char* cpu;
        std::vector<std::pair<std::uint32_t, std::uint8_t>> bytes;
        std::string cpuLine;
        Lines findings;
    } cases[] = {
        {"2716",
         "z80",
         {{0, 0x31}, {1, 0x00}, {2, 0x80}, {3, 0xFF}},
         "cpu: z80, starts at 0000H: 31H 00H 80H",
         {}},
        {nullptr, "8080", {{0, 0xC3}}, "cpu: 8080, starts at 0000H: C3H", {}},
        {"2764",
         "z80",
         {{0x1000, 0x31}},
         "cpu: z80, starts at 0000H: nothing written",
         {"file: nothing is written at 0000H, where the z80 starts"}},
        {nullptr,
         "8085",
         {{1, 0xC3}},
         "cpu: 8085, starts at 0000H: nothing written",
         {"file: nothing is written at 0000H, where the 8085 starts"}},
        {"2764", "8051", {{0, 0x02}, {1, 0x01}}, "cpu: 8051, starts at 0000H: 02H 01H", {}},
        {"27256",
         "6502",
         {{0x10, 0},
          {0x7FFA, 0x22},
          {0x7FFB, 0xF0},
          {0x7FFC, 0x00},
          {0x7FFD, 0xF0},
          {0x7FFE, 0x22},
          {0x7FFF, 0xF0}},
         "cpu: 6502, reset vector at 7FFCH: F000H",
         {}},
        {"27256",
         "6502",
         {{0x10, 0}, {0x7FFC, 0x00}},
         "cpu: 6502, reset vector at 7FFCH: not written",
         {"file: the 6502's NMI vector at 7FFAH-7FFBH is not written",
          "file: the 6502's reset vector at 7FFCH-7FFDH is not written",
          "file: the 6502's IRQ vector at 7FFEH-7FFFH is not written"}},
        // The Plus 8 sets a 27256 as a 2764: the top is 1FFFH.
        {"27256",
         "6502",
         {{0x1FFA, 1}, {0x1FFB, 2}, {0x1FFC, 0x34}, {0x1FFD, 0x12}, {0x1FFE, 3}, {0x1FFF, 4}},
         "cpu: 6502, reset vector at 1FFCH: 1234H",
         {}},
        {"2764",
         "6800",
         {{0x1FF8, 0},
          {0x1FF9, 0},
          {0x1FFA, 0},
          {0x1FFB, 0},
          {0x1FFC, 0},
          {0x1FFD, 0},
          {0x1FFE, 0xE0},
          {0x1FFF, 0x00}},
         "cpu: 6800, reset vector at 1FFEH: E000H",
         {}},
        {"2764",
         "6800",
         {{0x1FFE, 0xE0}, {0x1FFF, 0x00}},
         "cpu: 6800, reset vector at 1FFEH: E000H",
         {"file: the 6800's IRQ vector at 1FF8H-1FF9H is not written",
          "file: the 6800's SWI vector at 1FFAH-1FFBH is not written",
          "file: the 6800's NMI vector at 1FFCH-1FFDH is not written"}},
        {"2732",
         "6809",
         {{0xFF8, 0}, {0xFF9, 0}, {0xFFE, 0xF8}},
         "cpu: 6809, reset vector at 0FFEH: not written",
         {"file: the 6809's SWI vector at 0FFAH-0FFBH is not written",
          "file: the 6809's NMI vector at 0FFCH-0FFDH is not written",
          "file: the 6809's reset vector at 0FFEH-0FFFH is not written"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cpuLine);
        Memory memory;
        for (auto [address, byte] : c.bytes) memory.write(address, byte);
        // Only the case whose reset vector sits at 1FFCH puts its 27256 on the Plus 8; the rest
        // take the default board.
        const char* board = c.cpuLine.find("1FFCH: 1234H") != std::string::npos ? "8" : nullptr;
        image::TargetReport report =
            image::checkTarget(target(c.chip, board, c.cpu), memory, linesNamed);
        EXPECT_EQ(report.lines.back(), c.cpuLine);
        EXPECT_EQ(findingTexts(report), c.findings);
    }
}

// Each refusal names the option and what it takes, and a control byte in a given name shows
// escaped, 1BH as \x1B.
TEST(TargetCheck, UnknownNamesAndMissingChipsAreRefused) {
    struct Case {
        std::optional<std::string> chip, board, cpu;
        std::string refusal;
    } cases[] = {
        {"27512",
         {},
         {},
         "--chip takes one of 2716 2732 2764 27128 27256 6116 6264 62256, not "
         "'27512'"},
        {"2764", "16", {}, "--board takes 8 or 32, not '16'"},
        {{}, "8", {}, "--board needs --chip"},
        {"2764", {}, "68000", "--cpu takes one of z80 8080 8085 8051 6502 6800 6809, not '68000'"},
        {{}, {}, "6502", "--cpu 6502 needs --chip: its vectors sit at the top of the chip"},
        {{}, {}, "6809", "--cpu 6809 needs --chip: its vectors sit at the top of the chip"},
        {"x\x1B",
         {},
         {},
         "--chip takes one of 2716 2732 2764 27128 27256 6116 6264 62256, not "
         "'x\\x1B'"},
    };
    for (const Case& c : cases) {
        image::TargetChoice choice = image::targetNamed(c.chip, c.board, c.cpu);
        EXPECT_FALSE(choice.target);
        EXPECT_EQ(choice.refusal, c.refusal);
    }
    // Processor names match in either case: "Z80" is taken.
    EXPECT_TRUE(image::targetNamed({}, {}, "Z80").target);
    // With nothing named a Target still comes back, but given() is false.
    EXPECT_FALSE(image::targetNamed({}, {}, {}).target->given());
}

}  // namespace
