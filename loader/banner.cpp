/*
 * Draws the start-up box from code-page 437 double-line glyphs. Each row puts a border glyph on
 * either side of exactly 42 columns. writeBanner writes a top line, three text rows and a bottom
 * line, each ended by a newline.
 */
#include "banner.h"

#include "pc/cp437.h"

namespace loader {
namespace {

constexpr std::size_t BoxWidth = 42;

std::string repeat(std::string_view glyph, std::size_t count) {
    std::string line;
    // A glyph may be several bytes, so this appends the whole string each time.
    for (std::size_t i = 0; i < count; ++i) line += glyph;
    return line;
}

}  // namespace

std::string boxTop() {
    using namespace pc::cp437;
    return std::string(DoubleTopLeft) + repeat(DoubleHorizontal, BoxWidth) +
           std::string(DoubleTopRight);
}

std::string boxRow(std::string_view text42) {
    using namespace pc::cp437;
    // Longer text is cut to 42 columns and shorter text is padded with spaces, so " Velmir Devices
    // Ltd.   (C) 1999" (31 characters) gets 11 spaces.
    std::string inside(text42.substr(0, BoxWidth));
    inside.resize(BoxWidth, ' ');
    return std::string(DoubleVertical) + inside + std::string(DoubleVertical);
}

std::string boxBottom() {
    using namespace pc::cp437;
    return std::string(DoubleBottomLeft) + repeat(DoubleHorizontal, BoxWidth) +
           std::string(DoubleBottomRight);
}

void writeBanner(pc::Console& console) {
    console.write(boxTop() + "\n");
    console.write(boxRow(" VELMIR Plus               Version 2.2(P) ") + "\n");
    console.write(boxRow(" Velmir Devices Ltd.   (C) 1999") + "\n");
    console.write(boxRow(" www.velmir.example     Set Delay Program ") + "\n");
    console.write(boxBottom() + "\n");
}

}  // namespace loader
