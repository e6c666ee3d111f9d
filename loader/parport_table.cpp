/*
 * Reads the kernel's parallel-port table under a root folder. It works in both directions: it
 * gives the base address of parportN, and it finds the device whose base matches a given address.
 */
#include "parport_table.h"

#include <filesystem>
#include <fstream>

namespace loader {

std::optional<unsigned> parportBase(int n, const std::string& root) {
    std::ifstream in(root + "/parport" + std::to_string(n) + "/base-addr");
    unsigned long base = 0;
    // Only the first number in the file is read. If the file is missing or unreadable, the result
    // is empty.
    if (!(in >> base))
        return std::nullopt;  // the file holds the base and the upper base, in decimal
    return static_cast<unsigned>(base);
}

std::optional<std::string> parportDeviceFor(unsigned base, const std::string& root) {
    std::error_code error;
    // Because the error-code form of the iterator is used, a missing root folder produces an empty
    // loop and an empty result instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(root, error)) {
        std::string name = entry.path().filename().string();
        // An entry is used only when its name is "parport" followed by digits and nothing more.
        // For example, "parport1" gives n = 1; "parport1x" fails the length test, and "parportA"
        // makes stoi throw, which the catch below ignores.
        if (name.rfind("parport", 0) != 0) continue;
        try {
            std::size_t used = 0;
            int n = std::stoi(name.substr(7), &used);
            if (used + 7 != name.size()) continue;
            if (parportBase(n, root) == base) return "/dev/parport" + std::to_string(n);
        } catch (const std::exception&) {
        }
    }
    return std::nullopt;
}

}  // namespace loader
