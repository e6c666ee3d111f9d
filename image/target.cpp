/*
 * Holds the table of processors the checks know and turns the values of --chip, --board and --cpu
 * into a Target. Names are matched against the chip and processor tables case-insensitively by a
 * linear scan, and a refusal lists every name of the table. The board value is matched exactly,
 * and the Plus 8 board caps the window that a Target reports at 8K. Each refusal is returned on
 * the first problem found, so later options are not looked at.
 */
#include "target.h"

#include <algorithm>
#include <cctype>

#include "shown_name.h"

namespace image {

// Only the first vectorCount entries of each vectors array are read, so the 6502's fourth entry
// stays empty. resetVector indexes that array: for the 6502, entry 1 is "reset", 4 bytes below the
// top. Processors with no vectors start at 0000H.
const std::array<Cpu, 7> Cpus = {{
    {"z80", true, 0, {}, 0},
    {"8080", true, 0, {}, 0},
    {"8085", true, 0, {}, 0},
    {"8051", false, 0, {}, 0},
    {"6502", true, 3, {{{"NMI", 6}, {"reset", 4}, {"IRQ", 2}, {}}}, 1},
    {"6800", false, 4, {{{"IRQ", 8}, {"SWI", 6}, {"NMI", 4}, {"reset", 2}}}, 3},
    {"6809", false, 4, {{{"IRQ", 8}, {"SWI", 6}, {"NMI", 4}, {"reset", 2}}}, 3},
}};

std::uint32_t Target::windowSize() const {
    if (chip == nullptr) return 0;
    std::uint32_t size = chip->sizeBytes();
    // A chip of 32768 bytes gives 8192 on the Plus 8 and 32768 on the Plus 32.
    return board == Board::Plus8 ? std::min<std::uint32_t>(size, 8 * 1024) : size;
}

std::string_view boardName(Board board) {
    return board == Board::Plus8 ? "VELMIR Plus 8" : "VELMIR Plus 32";
}

namespace {

// The four-iterator std::equal also compares lengths, so "z8" does not match "z80". The cast to
// unsigned char keeps tolower defined for bytes above 7FH.
bool sameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

template <typename Table>
std::string namesOf(const Table& table) {
    std::string names;
    // A space goes only between names: "z80 8080 8085 8051 6502 6800 6809".
    for (const auto& entry : table) names += (names.empty() ? "" : " ") + std::string(entry.name);
    return names;
}

template <typename Table>
const typename Table::value_type* named(const Table& table, std::string_view name) {
    for (const auto& entry : table)
        if (sameName(entry.name, name)) return &entry;
    return nullptr;
}

}  // namespace

TargetChoice targetNamed(const std::optional<std::string>& chip,
                         const std::optional<std::string>& board,
                         const std::optional<std::string>& cpu) {
    Target target;
    if (chip) {
        target.chip = named(MemoryChips, *chip);
        if (target.chip == nullptr)
            return {std::nullopt, "--chip takes one of " + namesOf(MemoryChips) + ", not '" +
                                      shownName(*chip) + "'"};
    }
    if (board) {
        // Only "8" and "32" are accepted; "32" keeps the default Plus32. The value is checked
        // before the --chip requirement, so a bad value gets its own message.
        if (*board == "8")
            target.board = Board::Plus8;
        else if (*board != "32")
            return {std::nullopt, "--board takes 8 or 32, not '" + shownName(*board) + "'"};
        if (!chip) return {std::nullopt, "--board needs --chip"};
    }
    if (cpu) {
        target.cpu = named(Cpus, *cpu);
        if (target.cpu == nullptr)
            return {std::nullopt,
                    "--cpu takes one of " + namesOf(Cpus) + ", not '" + shownName(*cpu) + "'"};
        // The vectors are found by counting down from the window's top, and windowSize is 0
        // without a chip.
        if (target.cpu->vectorsAtTop() && !chip)
            return {std::nullopt, "--cpu " + std::string(target.cpu->name) +
                                      " needs --chip: its vectors sit at the top of the chip"};
    }
    return {target, ""};
}

}  // namespace image
