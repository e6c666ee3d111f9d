/*
 * Reads a line key by key, doing the editing itself and echoing only what it keeps. The end of
 * input at any read gives nothing, including the read of an extended key's second byte.
 */
#include "line_reader.h"

#include "pc/key_codes.h"

namespace binedit {

std::optional<std::string> readLine(pc::PcScreen& screen, std::size_t capacity) {
    using pc::key::Backspace;
    using pc::key::Enter;
    using pc::key::Escape;
    std::string line;
    for (;;) {
        std::optional<std::uint8_t> key = screen.readKey();
        if (!key) return std::nullopt;
        if (*key == Enter) return line;
        if (*key == Escape) return std::string(1, static_cast<char>(Escape));
        // The code after the extended marker is read and thrown away, so it never counts as text.
        if (*key == pc::key::Extended) {
            if (!screen.readKey()) return std::nullopt;
            continue;
        }
        // This check comes before the control-key test. With capacity 50, a 50th key gets a bell,
        // and so does any control key except Backspace.
        if (line.size() + 1 >= capacity && *key != Backspace) {
            screen.echo('\a');
            continue;
        }
        // Control bytes and DEL are dropped silently; Backspace is the only one that edits.
        if (*key < 0x20 || *key == 0x7F) {
            if (*key == Backspace && !line.empty()) {
                line.pop_back();
                screen.echo("\b \b");
            }
            continue;
        }
        line.push_back(static_cast<char>(*key));
        screen.echo(static_cast<char>(*key));
    }
}

}  // namespace binedit
