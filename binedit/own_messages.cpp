/*
 * Routes binedit's own message lines either into the drawn screen or to standard error, and
 * formats names and addresses for them.
 */
#include "own_messages.h"

#include <unistd.h>

#include <cstdio>

namespace binedit {

void sayOwnLine(Session& session, std::string_view line) {
    pc::PcScreen& screen = session.screen;
    // The screen route needs both a drawn screen and a terminal on standard error. The newline
    // first keeps the message off a partly written row.
    if (screen.drawsTerminal() && isatty(STDERR_FILENO)) {
        if (screen.model().cursorColumn() != 0) screen.write("\n");
        screen.writeGiven(line);
        return;
    }
    // Showing first puts everything the screen holds out before the line on standard error.
    screen.show();
    std::string whole(line);
    whole += '\n';
    // Nothing is left to tell when standard error itself fails.
    (void)std::fwrite(whole.data(), 1, whole.size(), stderr);
}

std::string shownName(std::string_view name) {
    std::string shown(name);
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return shown;
}

std::string hexAddress(std::int64_t address) {
    char text[24];
    // %06llX pads to six digits but never cuts, so 1234567H gives 1234567.
    std::snprintf(text, sizeof text, "%06llX", static_cast<unsigned long long>(address));
    return text;
}

}  // namespace binedit
