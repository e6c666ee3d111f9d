// What the programs send to a terminal: terminfo strings without their padding, and where the
// screen goes on after another program wrote on the terminal.
#include <gtest/gtest.h>

#include "pc/screen_drawing.h"
#include "pc/terminal.h"

namespace {

TEST(TerminalOutput, PaddingIsRemovedAsTputsRemovesIt) {
    struct Case {
        const char* terminfo;
        const char* sent;
    } cases[] = {
        {"\x1b[H\x1b[J$<50>", "\x1b[H\x1b[J"},               // vt100 clear
        {"\x1b[%i%p1%d;%p2%dH$<5>", "\x1b[%i%p1%d;%p2%dH"},  // vt100 cup
        {"$<2.5*/>\x1b[K", "\x1b[K"},
        {"\x1b[1$<1>;2r", "\x1b[1;2r"},
        {"cost $<x> and $<5", "cost $<x> and $<5"},  // no delay: text as it stands
        {"$", "$"},
    };
    for (const auto& c : cases) EXPECT_EQ(pc::withoutPadding(c.terminfo), c.sent) << c.terminfo;
}

TEST(TerminalOutput, AfterAnotherProgramTheScreenGoesOnWhereItsOutputEnded) {
    struct Case {
        int cursorRow;
        int terminalRows;
        pc::PlaceAfterProgram expected;
    } cases[] = {
        {10, 25, {10, 0}},
        {24, 25, {24, 0}},
        {23, 24, {23, 0}},
        {0, 24, {0, 0}},
        {37, 40, {24, 13}},  // the text ran below the screen: it scrolls up to
                             // the 25th row
        {25, 40, {24, 1}},
    };
    for (const auto& c : cases) {
        pc::PlaceAfterProgram place = pc::placeAfterProgram(c.cursorRow, c.terminalRows);
        EXPECT_EQ(place.modelRow, c.expected.modelRow) << c.cursorRow << " of " << c.terminalRows;
        EXPECT_EQ(place.scrollLines, c.expected.scrollLines)
            << c.cursorRow << " of " << c.terminalRows;
    }
}

}  // namespace
