/*
 * Maps each code page 437 byte to the UTF-8 text a terminal shows for it. The code range picks the
 * source: a 32-entry table for 00H–1FH, a slice of one ASCII string for 20H–7EH, a single fixed
 * glyph for 7FH, and a 128-entry table for 80H–FFH. Every returned view points into static
 * storage, so it stays valid for the whole run.
 */
#include "cp437.h"

namespace pc {
namespace {

constexpr const char* LowGlyphs[32] = {
    " ",      "\u263A", "\u263B", "\u2665", "\u2666", "\u2663", "\u2660", "\u2022",
    "\u25D8", "\u25CB", "\u25D9", "\u2642", "\u2640", "\u266A", "\u266B", "\u263C",
    "\u25BA", "\u25C4", "\u2195", "\u203C", "\u00B6", "\u00A7", "\u25AC", "\u21A8",
    "\u2191", "\u2193", "\u2192", "\u2190", "\u221F", "\u2194", "\u25B2", "\u25BC"};

constexpr const char* HighGlyphs[128] = {
    "\u00C7", "\u00FC", "\u00E9", "\u00E2", "\u00E4", "\u00E0", "\u00E5", "\u00E7", "\u00EA",
    "\u00EB", "\u00E8", "\u00EF", "\u00EE", "\u00EC", "\u00C4", "\u00C5", "\u00C9", "\u00E6",
    "\u00C6", "\u00F4", "\u00F6", "\u00F2", "\u00FB", "\u00F9", "\u00FF", "\u00D6", "\u00DC",
    "\u00A2", "\u00A3", "\u00A5", "\u20A7", "\u0192", "\u00E1", "\u00ED", "\u00F3", "\u00FA",
    "\u00F1", "\u00D1", "\u00AA", "\u00BA", "\u00BF", "\u2310", "\u00AC", "\u00BD", "\u00BC",
    "\u00A1", "\u00AB", "\u00BB", "\u2591", "\u2592", "\u2593", "\u2502", "\u2524", "\u2561",
    "\u2562", "\u2556", "\u2555", "\u2563", "\u2551", "\u2557", "\u255D", "\u255C", "\u255B",
    "\u2510", "\u2514", "\u2534", "\u252C", "\u251C", "\u2500", "\u253C", "\u255E", "\u255F",
    "\u255A", "\u2554", "\u2569", "\u2566", "\u2560", "\u2550", "\u256C", "\u2567", "\u2568",
    "\u2564", "\u2565", "\u2559", "\u2558", "\u2552", "\u2553", "\u256B", "\u256A", "\u2518",
    "\u250C", "\u2588", "\u2584", "\u258C", "\u2590", "\u2580", "\u03B1", "\u00DF", "\u0393",
    "\u03C0", "\u03A3", "\u03C3", "\u00B5", "\u03C4", "\u03A6", "\u0398", "\u03A9", "\u03B4",
    "\u221E", "\u03C6", "\u03B5", "\u2229", "\u2261", "\u00B1", "\u2265", "\u2264", "\u2320",
    "\u2321", "\u00F7", "\u2248", "\u00B0", "\u2219", "\u00B7", "\u221A", "\u207F", "\u00B2",
    "\u25A0", "\u00A0"};

}  // namespace

std::string_view cp437Glyph(std::uint8_t code) {
    static const char printable[] =
        " !\"#$%&'()*+,-./"
        "0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";
    // The table is indexed by the code itself, so 00H takes its first entry.
    if (code < 0x20) return LowGlyphs[code];
    // The printable string starts at 20H, so the offset is code minus 20H: 41H gives offset 33 and
    // the one byte 'A'.
    if (code < 0x7F) return {printable + (code - 0x20), 1};
    if (code == 0x7F) return "\u2302";
    // 80H is the table's first entry; C9H, for example, reads index 49H.
    return HighGlyphs[code - 0x80];
}

}  // namespace pc
