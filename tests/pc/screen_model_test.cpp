#include "pc/screen_model.h"

#include <gtest/gtest.h>

#include "pc/byte_io.h"
#include "pc/console.h"
#include "pc/cp437.h"
#include "pc/pc_screen.h"
#include "pc/screen_drawing.h"

namespace {

using pc::ScreenModel;

TEST(ScreenModel, TeletypeControlsWrapAndScroll) {
    ScreenModel s;
    s.teletype("ab\rX\n");
    EXPECT_EQ(s.rowText(0), "Xb");
    EXPECT_EQ(s.cursorRow(), 1);
    EXPECT_EQ(s.cursorColumn(), 1);  // a bare line feed keeps the column
    s.teletype("cd\b\bZ\a");
    EXPECT_EQ(s.rowText(1), " Zd");
    EXPECT_EQ(s.takeChanges().bells, 1);
    s.setCursor(2, 78);
    s.teletype("123");
    EXPECT_EQ(s.rowText(2).substr(78), "12");
    EXPECT_EQ(s.rowText(3), "3");
    s.setCursor(0, 0);
    s.teletype("\b");
    EXPECT_EQ(s.cursorColumn(), 0);

    s.setCursor(24, 0);
    s.writeText("last\nnew");
    EXPECT_EQ(s.rowText(0), " Zd");  // everything moved up one row
    EXPECT_EQ(s.rowText(23), "last");
    EXPECT_EQ(s.rowText(24), "new");
    EXPECT_EQ(s.cursorRow(), 24);
    EXPECT_EQ(s.cursorColumn(), 3);
}

// Long runs of text go in a word at a time: a control byte anywhere in them still acts, and bytes
// below 0EH that are no controls are shown.
TEST(ScreenModel, ControlsInsideLongRunsActAndGivenMarksFollowEachCell) {
    ScreenModel s;
    s.writeText("0123456789ab\bZ\x01\x0C-0123456789\r>\n_");
    EXPECT_EQ(s.rowText(0), std::string(">123456789aZ\x01\x0C-0123456789"));
    EXPECT_EQ(s.rowText(1), "_");

    s.setCursor(3, 75);
    s.writeGivenText("abcdefgh");  // five cells, then on in the next row
    EXPECT_FALSE(s.given(3, 74));
    EXPECT_TRUE(s.given(3, 75));
    EXPECT_TRUE(s.given(3, 79));
    EXPECT_TRUE(s.given(4, 2));
    EXPECT_FALSE(s.given(4, 3));
    s.setCursor(3, 77);
    s.writeText("X");
    EXPECT_TRUE(s.given(3, 76));
    EXPECT_FALSE(s.given(3, 77));
    EXPECT_TRUE(s.given(3, 78));
}

TEST(ScreenModel, WindowsClearAndScrollInsideTheirBounds) {
    ScreenModel s;
    for (int r = 0; r < ScreenModel::Rows; ++r) {
        s.setCursor(r, 0);
        s.teletype(std::string(79, static_cast<char>('A' + r)));  // 80 would wrap
    }
    s.clearWindow(1, 2, 2, 3);
    EXPECT_EQ(s.rowText(1).substr(0, 5), "BB  B");
    EXPECT_EQ(s.rowText(2).substr(0, 5), "CC  C");

    s.scrollUpOne(0, 0, 23, 79);
    EXPECT_EQ(s.rowText(0).substr(0, 5), "BB  B");
    EXPECT_EQ(s.rowText(22), std::string(79, 'X'));
    EXPECT_EQ(s.rowText(23), "");
    EXPECT_EQ(s.rowText(24), std::string(79, 'Y'));
    s.scrollDownOne(0, 0, 23, 79);
    EXPECT_EQ(s.rowText(0), "");
    EXPECT_EQ(s.rowText(1).substr(0, 5), "BB  B");
    EXPECT_EQ(s.rowText(24), std::string(79, 'Y'));

    s.scrollUpOne(5, 10, 6, 11);  // a narrow window moves only its own cells
    EXPECT_EQ(s.rowText(5).substr(8, 6), "FFGGFF");
    EXPECT_EQ(s.rowText(6).substr(8, 6), "GG  GG");
}

TEST(ScreenModel, CopiesAreIndependent) {
    ScreenModel a;
    a.teletype("one");
    ScreenModel b = a;
    b.teletype("two");
    EXPECT_EQ(a.rowText(0), "one");
    EXPECT_EQ(b.rowText(0), "onetwo");
}

pc::TerminalStrings fakeTerminal() {
    pc::TerminalStrings t;
    t.cursorAddress = [](int r, int c) {
        return "<" + std::to_string(r) + "," + std::to_string(c) + ">";
    };
    t.scrollRegion = [](int top, int bottom) {
        return "[" + std::to_string(top) + "-" + std::to_string(bottom) + "]";
    };
    t.scrollForward = "I";
    t.scrollReverse = "R";
    t.clear = "C";
    return t;
}

TEST(ScreenDrawing, DrawsOnlyWhatChanged) {
    ScreenModel s;
    pc::ScreenDrawing drawing(fakeTerminal());
    s.teletype("hi");
    EXPECT_EQ(drawing.update(s, 25, 80), "C<0,0>hi<0,2>");
    EXPECT_EQ(drawing.update(s, 25, 80), "<0,2>");
    s.setCursor(0, 1);
    s.teletype("o");
    EXPECT_EQ(drawing.update(s, 25, 80), "<0,1>o<0,2>");
    s.setCursor(3, 0);
    s.teletype("a     b\a");  // a short gap is sent again rather than a new cursor address
    EXPECT_EQ(drawing.update(s, 25, 80), "<3,0>a     b\a<3,7>");
    s.setCursor(4, 0);
    s.teletype("a        b");
    EXPECT_EQ(drawing.update(s, 25, 80), "<4,0>a<4,9>b<4,10>");
}

TEST(ScreenDrawing, ScrollsBecomeTerminalScrolls) {
    ScreenModel s;
    pc::ScreenDrawing drawing(fakeTerminal());
    s.setCursor(24, 0);
    s.writeText("x");
    drawing.update(s, 40, 100);
    s.writeText("\ny\n");
    // Two lines up: one region scroll, the new line drawn, the old ones moved by the terminal.
    EXPECT_EQ(drawing.update(s, 40, 100), "[0-24]<24,0>II[0-39]<23,0>y<24,0>");
    s.scrollDownOne(0, 0, 23, 79);
    EXPECT_EQ(drawing.update(s, 40, 100), "[0-23]<0,0>R[0-39]<24,0>");
    // A resized terminal is drawn afresh.
    EXPECT_EQ(drawing.update(s, 30, 90), "C<23,0>x<24,0>");
}

TEST(ScreenDrawing, SmallTerminalShowsWhatFits) {
    ScreenModel s;
    pc::ScreenDrawing drawing(fakeTerminal());
    s.setCursor(1, 0);
    s.teletype("abcdef");
    EXPECT_EQ(drawing.update(s, 10, 3), "C<1,0>abc<1,2>");
}

TEST(ScreenDrawing, TheWindowOfAShortTerminalHoldsTheCursorRow) {
    struct Case {
        int cursorRow;
        int terminalRows;
        int top;
    };
    for (const Case& c : {Case{24, 24, 1}, Case{23, 24, 0}, Case{0, 24, 0}, Case{24, 25, 0},
                          Case{24, 40, 0}, Case{24, 10, 15}, Case{3, 10, 0}}) {
        EXPECT_EQ(pc::windowTop(c.cursorRow, c.terminalRows), c.top)
            << c.cursorRow << " on " << c.terminalRows << " rows";
    }

    ScreenModel s;
    pc::ScreenDrawing drawing(fakeTerminal());
    s.writeText("top");
    s.setCursor(23, 0);
    s.writeText("row23");
    EXPECT_EQ(drawing.update(s, 24, 80), "C<0,0>top<23,0>row23<23,5>");
    // The cursor moves to row 24: the terminal scrolls one row and shows rows 1-24.
    s.setCursor(24, 0);
    s.writeText("==");
    EXPECT_EQ(drawing.update(s, 24, 80), "[0-23]<23,0>I[0-23]<23,0>==<23,2>");
    // A scroll of the whole model is one scroll of the whole terminal.
    s.writeText("\n==");
    EXPECT_EQ(drawing.update(s, 24, 80), "[0-23]<23,0>I[0-23]<23,0>==<23,2>");
    // Back to the top: the window moves back and row 0 (blank since the scroll) shows again.
    s.setCursor(0, 0);
    EXPECT_EQ(drawing.update(s, 24, 80), "[0-23]<0,0>R[0-23]<0,0>");
}

TEST(ScreenDrawing, GivenTextGoesOutAsItsBytes) {
    ScreenModel s;
    pc::TerminalStrings strings = fakeTerminal();
    strings.clearToEndOfLine = "E";
    pc::ScreenDrawing drawing(strings);
    s.writeText("\x82:");
    s.writeGivenText("caf\xC3\xA9.bin");
    // The program's own byte is a glyph; the given UTF-8 name is sent as it is, and the cursor
    // stands after its four columns on the terminal.
    EXPECT_EQ(drawing.update(s, 25, 80),
              "C<0,0>\u00E9:caf\xC3\xA9.bin" + std::string(69, ' ') + "E<0,10>");
    s.setCursor(0, 1);
    s.writeText("=");  // any change redraws the whole row
    EXPECT_EQ(drawing.update(s, 25, 80).substr(0, 13), "<0,0>\u00E9=caf\xC3\xA9");
}

TEST(ScreenDrawing, TextLeftByAnotherProgramStaysUntilAClear) {
    ScreenModel s;
    pc::ScreenDrawing drawing(fakeTerminal());
    s.writeText("old");
    drawing.update(s, 25, 80);
    s = ScreenModel();
    s.setCursor(24, 0);
    drawing.assumeUnknown(s, 25);
    s.writeText("\n==");
    EXPECT_EQ(drawing.update(s, 25, 80), "[0-24]<24,0>I[0-24]<24,0>==<24,2>");
    s.clearWindow(0, 0, 24, 79);
    EXPECT_EQ(drawing.update(s, 25, 80), "C<24,2>");
}

TEST(ScreenDrawing, HighAndControlBytesShowAsCodePage437) {
    EXPECT_EQ(pc::cp437Glyph(0xC9), "\u2554");
    EXPECT_EQ(pc::cp437Glyph(0x82), "\u00E9");
    EXPECT_EQ(pc::cp437Glyph(0x01), "\u263A");
    EXPECT_EQ(pc::cp437Glyph('A'), "A");
}

TEST(PcScreenStream, ByteStreamWithFormFeedForTheWholeScreenOnly) {
    pc::StringSource in("k");
    pc::StringSink out;
    pc::Console console(in, out);
    pc::PcScreen screen(console);
    screen.write("a\n");
    screen.clearWindow(0, 0, 24, 79);
    screen.clearWindow(1, 0, 24, 79);
    screen.setCursor(5, 5);
    screen.scrollUpOne(0, 0, 23, 79);
    screen.echo("\a\b");
    EXPECT_FALSE(screen.keyWaiting());
    EXPECT_EQ(screen.readKey(), 'k');
    EXPECT_EQ(out.text, "a\n\f\a\b");
    EXPECT_EQ(screen.model().cursorRow(), 5);
}

}  // namespace
