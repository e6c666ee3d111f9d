/*
 * Splits command-line words into "--" options and plain words, checks each option against a table
 * of known ones, and stops at the first unknown or misused option with an error text.
 * answerCommonOptions then turns an error, help or version request into an exit code, or returns
 * nothing when the program should run normally.
 */
#include "linux_options.h"

#include <algorithm>

namespace pc {
namespace {

bool isLinuxOption(std::string_view word) {
    // A lone "-" or "-x" is a plain word; "--" itself passes here and is handled by the caller.
    return word.size() >= 2 && word[0] == '-' && word[1] == '-';
}

const KnownLinuxOption* findKnown(std::string_view name, std::span<const KnownLinuxOption> known) {
    auto it = std::find_if(known.begin(), known.end(),
                           [name](const KnownLinuxOption& option) { return option.name == name; });
    return it == known.end() ? nullptr : &*it;
}

}  // namespace

bool LinuxOptions::has(std::string_view name) const {
    return std::any_of(given.begin(), given.end(),
                       [name](const auto& option) { return option.first == name; });
}

std::optional<std::string> LinuxOptions::value(std::string_view name) const {
    // Searching from the back makes the last occurrence win: "--out=a --out=b" gives "b".
    auto it = std::find_if(given.rbegin(), given.rend(),
                           [name](const auto& option) { return option.first == name; });
    if (it == given.rend()) return std::nullopt;
    return it->second;
}

LinuxOptions takeLinuxOptions(const std::vector<std::string>& words,
                              std::span<const KnownLinuxOption> known) {
    LinuxOptions result;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (optionsEnded || !isLinuxOption(word)) {
            result.words.push_back(word);
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        // With no '=', npos makes the name the whole word, dashes included, so known names carry
        // their "--".
        const std::size_t equals = word.find('=');
        const std::string name = word.substr(0, equals);
        const KnownLinuxOption* option = findKnown(name, known);
        if (option == nullptr) {
            result.error = "unknown option '" + name + "'";
            // Words and options taken so far stay in the result.
            return result;
        }
        if (!option->takesValue) {
            if (equals != std::string::npos) {
                result.error = "option '" + name + "' takes no value";
                return result;
            }
            result.given.emplace_back(name, "");
        } else if (equals != std::string::npos) {
            result.given.emplace_back(name, word.substr(equals + 1));
        } else if (i + 1 < words.size()) {
            // The next word is taken as the value even when it starts with "--": "--out --help"
            // sets out to "--help".
            result.given.emplace_back(name, words[++i]);
        } else {
            result.error = "option '" + name + "' needs a value";
            return result;
        }
    }
    return result;
}

std::string_view toolVersion() {
    return VELMIR_VERSION;
}

std::optional<int> answerCommonOptions(const LinuxOptions& options, std::string_view program,
                                       std::string_view usage, std::ostream& out,
                                       std::ostream& err) {
    // An option error is answered before help or version, whatever else was given.
    if (!options.error.empty()) {
        err << program << ": " << options.error << "; try '" << program << " --help'\n";
        err.flush();
        return ExitBadOption;
    }
    // Help wins over version when both are given.
    if (options.has(HelpOption.name)) {
        out << usage;
    } else if (options.has(VersionOption.name)) {
        out << program << " (VELMIR tools) " << toolVersion() << "\n";
    } else {
        return std::nullopt;
    }
    // A help written into a full disk or a closed pipe is no success.
    out.flush();
    // The stream's state after flush shows whether any write failed.
    if (!out) {
        err << program << ": standard output could not be written\n";
        return ExitOptionFailed;
    }
    return ExitUsageShown;
}

}  // namespace pc
