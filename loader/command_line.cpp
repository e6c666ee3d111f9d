/*
 * Splits the command tail into words and applies the delay options found among them to the loader
 * state.
 */
#include "command_line.h"

namespace loader {

std::vector<std::string> splitCommandTail(int argc, char** argv) {
    std::vector<std::string> words;
    for (int i = 1; i < argc; ++i) {
        std::string word;
        for (const char* p = argv[i]; *p != '\0'; ++p) {
            // The cast makes bytes of 80H and above count as word characters, not as separators.
            if (static_cast<unsigned char>(*p) <= 0x20) {
                if (!word.empty()) words.push_back(std::move(word));
                word.clear();
            } else {
                word.push_back(*p);
            }
        }
        if (!word.empty()) words.push_back(std::move(word));
    }
    return words;
}

void SelectDelay(const std::vector<std::string>& words, LoaderState& state, pc::Console& console) {
    static constexpr std::uint8_t settings[10] = {10, 20, 30, 40, 70, 110, 130, 150, 180, 255};
    console.write("\n");
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string& p = words[i];
        // The first word, the file name, is skipped. Only the first three characters are checked,
        // so "-05x" also selects entry 5.
        if (p.size() < 3 || p[0] != '-' || p[1] != '0' || p[2] < '0' || p[2] > '9') continue;
        state.DelaySetting = settings[p[2] - '0'];
        console.write(std::string("SELECT DELAY  ") + p[2] + "\n");
    }
}

}  // namespace loader
