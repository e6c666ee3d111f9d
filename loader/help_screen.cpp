/*
 * Builds the three help pages as text and shows them one per screen. The usage page is a boxed
 * banner, a rule of double lines and a fixed list of the command line's options. The two switch
 * pages use one layout, drawn with code page 437 box and half-block glyphs: a title, the switch
 * headings, then one row of the two DIP switches for each entry of image::MemoryChips on the given
 * board. ShowHelp clears the screen before each page and waits for a page turn after the first two
 * only.
 */
#include "help_screen.h"

#include <string_view>

#include "banner.h"
#include "image/memory_chips.h"
#include "pc/cp437.h"

namespace loader {
namespace {

using pc::cp437::Horizontal;

// Appends the whole of `glyph` `count` times, so a glyph of several bytes is repeated intact; a
// count of 0 gives an empty string.
std::string repeat(std::string_view glyph, std::size_t count) {
    std::string line;
    for (std::size_t i = 0; i < count; ++i) line += glyph;
    return line;
}

// Each '1' becomes an upper half block and any other character a lower half block, with one space
// between glyphs. "10" gives the upper block, a space, then the lower block, lining up under the
// "1 2 ..." headings.
std::string switchGlyphs(std::string_view positions) {
    std::string glyphs;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        if (i > 0) glyphs += ' ';
        glyphs += positions[i] == '1' ? pc::cp437::UpperHalfBlock : pc::cp437::LowerHalfBlock;
    }
    return glyphs;
}

// Two switch frames side by side, each followed by two spaces. The 15 horizontals match a switch
// row: 8 glyphs plus 7 spaces is 15 columns.
std::string border(std::string_view left, std::string_view right) {
    std::string half = std::string(left) + repeat(Horizontal, 15) + std::string(right);
    return half + "  " + half + "  ";
}

// The switch columns of the headings line up with the frame, which starts after four columns, or
// after " ON " on its top line.
std::string switchPage(std::string_view title, image::Board board) {
    using namespace pc::cp437;
    std::string page = "            " + std::string(title) + "\n";
    page += "     DIP SW 1           DIP SW 2\n";
    page += "     1 2 3 4 5 6 7 8    1 2 3 4 5 6 7 8\n";
    page += " ON " + border(TopLeft, TopRight) + "\n";
    // A tee separator goes only between rows, so a table of n chips gives n rows and n - 1
    // separator lines.
    bool first = true;
    for (const image::MemoryChip& chip : image::MemoryChips) {
        if (!first) page += "    " + border(TeeRight, TeeLeft) + "\n";
        first = false;
        // The chip's switch positions for this board; `sw1` and `sw2` fill the left and right
        // frames.
        const image::SwitchSetting& setting = chip.settingOn(board);
        const std::string bar(Vertical);
        page += "    " + bar + switchGlyphs(setting.sw1) + bar + "  " + bar +
                switchGlyphs(setting.sw2) + bar + image::chipLabel(chip) + "\n";
    }
    // The bottom frame has no line end; the caller adds one where the page needs it.
    page += "    " + border(BottomLeft, BottomRight);
    return page;
}

}  // namespace

std::string usagePage() {
    const std::string indent = "     ";
    std::string page;
    page += indent + boxTop() + "\n";
    page += indent + boxRow(" VELMIR Plus              Version 2.2(P)  ") + "\n";
    page += indent + boxRow(" Velmir Devices Ltd.  www.velmir.example") + "\n";
    page += indent + boxBottom() + "\n";
    page += "\n";
    page += repeat(pc::cp437::DoubleHorizontal, 13) + "     HELP MENU VELMIRP    " +
            repeat(pc::cp437::DoubleHorizontal, 15) + "\n";
    page +=
        "VLOAD2 [/,/P] [sourcefile] [h] [s] [o] [offset] [e] [o] [-00..-09]  \n"
        "[/]      = Edit VELMIR \n"
        "[/P]     = Initialize Printer Port, Printer Cards On Computer\n"
        "[h]      = Intel hex format File\n"
        "[s]      = Motorola hex format File\n"
        "[o]      = Obj File  \n"
        "[offset] = Adrress Offset (Constant=0000H)\n"
        "[e]      = Even Data Load (Obj File only)\n"
        "[o]      = Odd Data Load (Obj File only)\n"
        "[00..09] = Set Delay Time Program For PC 486/586/P-II\n"
        "   Exp VLOAD2 Z80.HEX H 0100 E   (INTEL HEX,OFFSET=0100H,EVEN DATA)\n"
        "   Exp VLOAD2 Z80.HEX H 0000 -02 (INTEL HEX,OFFSET=0000H,DELAY=2)\n"
        "   Exp VLOAD2 /                  (Edit VELMIR)\n"
        "   Exp VLOAD3 /P                 (Initialize Printer Port)\n"
        "VLOAD1 User Monochrome Display and Printer Adapter\n"
        "VLOAD2 User Printer Adapter 1 \n"
        "VLOAN3 User Printer Adapter 2 \n"
        "*** CMOS SETUP SET PARALLEL MODE=ECP MODE ***\n";
    return page;
}

// Unlike the 32K page, this page ends without a line end.
std::string switchPage8K() {
    return switchPage("VELMIR Plus 8 (MAX 8K BYTE)", image::Board::Plus8);
}

std::string switchPage32K() {
    return switchPage("VELMIR Plus 32 (MAX 32K BYTE)", image::Board::Plus32) + "\n";
}

void ShowHelp(pc::Console& console) {
    console.clearScreen();
    console.write(usagePage());
    console.waitForPageTurn();  // any key goes on; at the end of input there is nothing to wait for
    console.clearScreen();
    console.write(switchPage8K());
    console.waitForPageTurn();
    console.clearScreen();
    // No wait follows the last page, so the caller goes on at once.
    console.write(switchPage32K());
}

}  // namespace loader
