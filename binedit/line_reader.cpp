#include "line_reader.h"

namespace binedit {

std::optional<std::string> readLine(pc::PcScreen& screen, std::size_t capacity) {
    constexpr std::uint8_t Enter = 0x0D;
    constexpr std::uint8_t Escape = 0x1B;
    constexpr std::uint8_t Backspace = 0x08;
    std::string line;
    for (;;) {
        std::optional<std::uint8_t> key = screen.readKey();
        if (!key) return std::nullopt;
        if (*key == Enter) return line;
        if (*key == Escape) return std::string(1, static_cast<char>(Escape));
        if (*key == 0x00) {
            if (!screen.readKey()) return std::nullopt;
            continue;
        }
        if (line.size() + 1 >= capacity && *key != Backspace) {
            screen.echo('\a');
            continue;
        }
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
