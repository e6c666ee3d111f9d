/*
 * Builds one line from key codes, echoing each change to the console.
 */
#include "line_input.h"

#include "key_codes.h"

namespace pc {

EchoedLine readEchoedLine(Console& console, std::size_t capacity) {
    EchoedLine line;
    for (;;) {
        std::optional<std::uint8_t> key = console.readKey();
        if (key == key::Extended) {
            // The scan code after 00H is read and dropped; if the input ends there, the line ends
            // as at end of input.
            if (console.readKey()) continue;  // its scan code types nothing
            key.reset();
        }
        if (!key) {
            line.inputEnded = true;
            console.write("\n");
            return line;
        }
        if (*key == key::Enter) {
            console.write("\n");
            return line;
        }
        if (*key == key::Backspace) {
            if (!line.text.empty()) {
                line.text.pop_back();
                // Back, overwrite with a space, back again: erases the last character on screen.
                console.write("\b \b");
            }
            continue;
        }
        if (*key < 0x20 || *key == 0x7F) continue;
        if (line.text.size() >= capacity) {
            console.write('\a');
            continue;
        }
        line.text.push_back(static_cast<char>(*key));
        console.write(static_cast<char>(*key));
    }
}

}  // namespace pc
