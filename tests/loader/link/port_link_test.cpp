/*
 * Drives PortLink against a RecordingBoard and a CountingPacer. The tests fix the register order
 * of a write cycle and the pauses around it, and the progress mark that turns every 256 addresses.
 * They also check that pending screen output goes out before any wait, and how the delay setting
 * sets the release waits and the pause length.
 */
#include "loader/link/port_link.h"

#include <gtest/gtest.h>

#include <optional>

#include "recording_board.h"

namespace {

using loadertest::BoardLink;
using loadertest::CountingPacer;
using loadertest::RecordingBoard;

TEST(PortLink, WriteCycleOfABAt1234) {
    BoardLink l;
    l.link.EmuWrite(0x1234, 0xAB);
    // Writes come in pairs. Data 34H then control 0EH latches the low address byte, data 12H then
    // 08H the high byte, and data ABH then 0DH stores the byte. Control 0CH is the rest level
    // written between pairs.
    std::vector<std::string> expected = {"C0C", "D34", "C0E", "C0C", "D12",
                                         "C08", "C0C", "DAB", "C0D", "C0C"};
    EXPECT_EQ(l.board.log, expected);
    EXPECT_EQ(l.pacer.pauses, std::vector<unsigned>(11, 2));  // leading pause + one per write
    EXPECT_EQ(l.board.memory[0x1234], 0xAB);
    l.console.flush();
    EXPECT_EQ(l.out.text, "");
}

TEST(PortLink, PokeHasNoLeadingPauseAndNoMark) {
    BoardLink l;
    l.link.EmuPoke(0x0000, 0x55);
    // A poke makes the same ten register writes as a write cycle, but it has no leading pause, so
    // there are only ten pauses.
    EXPECT_EQ(l.board.log.size(), 10u);
    EXPECT_EQ(l.pacer.pauses.size(), 10u);
    l.console.flush();
    EXPECT_EQ(l.out.text, "");
    EXPECT_EQ(l.board.memory[0], 0x55);
}

TEST(PortLink, ProgressMarkTurnsEvery256Addresses) {
    struct Case {
        std::uint16_t address;
        std::string mark;
    } cases[] = {{0x0000, "\b-"}, {0x0100, "\b/"}, {0x1200, "\b|"}, {0x0F00, "\b\\"}, {0x12FF, ""}};
    for (const auto& c : cases) {
        BoardLink l;
        l.link.EmuWrite(c.address, 0);
        EXPECT_EQ(l.out.text, c.mark) << std::hex << c.address;  // written at once, not held back
    }
}

// Takes a copy of the screen's output when the link first waits.
class ScreenAtFirstWait : public loader::Pacer {
  public:
    explicit ScreenAtFirstWait(const pc::StringSink& screen) : screen_(screen) {}
    void pauseUnits(unsigned) override { take(); }
    void waitMilliseconds(unsigned) override { take(); }
    std::optional<std::string> seen;

  private:
    void take() {
        // Only the first wait, of either kind, is recorded, so later waits cannot overwrite what
        // the screen held then.
        if (!seen) seen = screen_.text;
    }
    const pc::StringSink& screen_;
};

TEST(PortLink, EveryStepHandsTheScreenOnBeforeItsFirstWait) {
    using Step = void (*)(loader::PortLink&);
    const Step steps[] = {
        [](loader::PortLink& link) { link.EmuWrite(0x12FF, 1); },  // no mark to flush it
        [](loader::PortLink& link) { link.EmuPoke(0x1000, 2); },
        [](loader::PortLink& link) { link.EmuRelease(); },
        [](loader::PortLink& link) { link.initialisePrinter(0); },
    };
    for (Step step : steps) {
        RecordingBoard board;
        pc::StringSource in("");
        pc::StringSink out;
        pc::Console console(in, out);
        ScreenAtFirstWait pacer(out);
        loader::LoaderState state;
        loader::PortLink link(board, pacer, nullptr, console, state);
        // These writes stay held in the console. Each step must flush them before its first pause
        // or wait, or seen misses them.
        console.write("1000H:1");
        console.write("2 ");
        step(link);
        EXPECT_EQ(pacer.seen, "1000H:12 ");
    }
}

TEST(PortLink, PausesAndReleaseFollowTheDelaySetting) {
    BoardLink l;
    // With the setting at 255, the release waits 295 ms on each side of its single control write
    // 04H, and a pause lasts 256 units.
    l.state.DelaySetting = 255;
    l.link.EmuRelease();
    EXPECT_EQ(l.pacer.waits, (std::vector<unsigned>{295, 295}));
    EXPECT_EQ(l.board.log, std::vector<std::string>{"C04"});
    l.link.EmuPause();
    EXPECT_EQ(l.pacer.pauses, std::vector<unsigned>{256});
}

}  // namespace
