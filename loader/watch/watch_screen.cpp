/*
 * Formats the watch's times, counts and status lines and writes them through WatchScreen.
 * WatchScreen keeps at most one keys line at the bottom and erases it before any other output.
 */
#include "watch_screen.h"

#include <ctime>

namespace loader {
namespace {
constexpr std::string_view KeysLine = "keys: f full load, q quit";
}

std::string timeOfDay(std::chrono::system_clock::time_point when) {
    std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&t, &local);
    char text[16];
    // HH:MM:SS takes 8 characters and the terminator, well within 16.
    std::strftime(text, sizeof text, "%H:%M:%S", &local);
    return text;
}

std::string findingsCount(std::size_t findings) {
    return std::to_string(findings) + (findings == 1 ? " finding" : " findings");
}

std::string statusLine(const std::string& time, const LoadSummary& load) {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(load.took).count();
    char seconds[32];
    // The milliseconds split into seconds and three digits: 87 ms gives 0.087, and 1234 ms gives
    // 1.234.
    std::snprintf(seconds, sizeof seconds, "%lld.%03lld", static_cast<long long>(ms / 1000),
                  static_cast<long long>(ms % 1000));
    return time + (load.delta ? " delta load: " : " full load: ") + std::to_string(load.sent) +
           " of " + std::to_string(load.total) + " bytes sent in " + seconds + " s, " +
           findingsCount(load.findings);
}

void WatchScreen::clearKeys() {
    if (!keysShown_) return;
    // keysShown_ is set only when terminal() was not null, so it is not null here.
    std::string erase = console_.terminal()->capability("el");
    console_.write("\r");
    // Without the el capability, the line is overwritten with spaces and the cursor brought back
    // to its start.
    console_.write(erase.empty() ? std::string(KeysLine.size(), ' ') + "\r" : erase);
    keysShown_ = false;
    console_.flush();
}

void WatchScreen::line(std::string_view text, bool withKeys) {
    clearKeys();
    console_.write(text);
    console_.write("\n");
    // Without a terminal no keys line is written, so clearKeys then has nothing to erase.
    if (withKeys && console_.terminal() != nullptr) {
        console_.write(KeysLine);
        keysShown_ = true;
    }
    console_.flush();
}

}  // namespace loader
