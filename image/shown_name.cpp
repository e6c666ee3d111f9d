#include "shown_name.h"

#include <cstddef>
#include <cstdint>

#include "hex_digits.h"

namespace image {
namespace {

bool continuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence of two or more bytes at `at`, or 0.
std::size_t utf8Length(std::string_view text, std::size_t at) {
    auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = lead >= 0xF0 && lead <= 0xF4   ? 4
                         : lead >= 0xE0 && lead <= 0xEF ? 3
                         : lead >= 0xC2 && lead <= 0xDF ? 2
                                                        : 0;
    if (length == 0 || at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i)
        if (!continuation(static_cast<unsigned char>(text[at + i]))) return 0;
    auto second = static_cast<unsigned char>(text[at + 1]);
    // Overlong forms, surrogates and code points past U+10FFFF are no characters.
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
        (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F))
        return 0;
    return length;
}

void escape(std::string& shown, std::string_view bytes) {
    for (char c : bytes) shown += "\\x" + hexByte(static_cast<std::uint8_t>(c));
}

}  // namespace

std::string shownName(std::string_view name) {
    std::string shown;
    for (std::size_t at = 0; at < name.size();) {
        auto c = static_cast<unsigned char>(name[at]);
        if (c < 0x80) {
            if (c < 0x20 || c == 0x7F)
                escape(shown, name.substr(at, 1));
            else
                shown += name[at];
            ++at;
            continue;
        }
        std::size_t length = utf8Length(name, at);
        if (length == 0) {
            // A byte of no UTF-8 character: 80H-9FH are the 8-bit control characters.
            if (c <= 0x9F)
                escape(shown, name.substr(at, 1));
            else
                shown += name[at];
            ++at;
            continue;
        }
        // U+0080-U+009F are the C1 controls again, written as C2 80 to C2 9F.
        bool control = c == 0xC2 && static_cast<unsigned char>(name[at + 1]) <= 0x9F;
        if (control)
            escape(shown, name.substr(at, length));
        else
            shown.append(name.substr(at, length));
        at += length;
    }
    return shown;
}

}  // namespace image
