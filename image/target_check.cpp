/*
 * Builds the lines and findings that a target adds to a check report, reading a WrittenMemory in
 * which writer 0 means unwritten. checkTarget reports the chip, board and window with the two
 * switch rows, then runs of written bytes past the window and an empty window, and last the
 * processor's start through addCpu. Each finding carries the lowest writer of its bytes as its
 * first value, or 0 when no writer applies. firstBeyondChip is a separate scan that measures
 * against the chip's full size rather than the board's window.
 */
#include "target_check.h"

#include <algorithm>
#include <cstdio>

#include "hex_digits.h"

namespace image {

std::string switchWords(std::string_view positions) {
    std::string words;
    for (char p : positions)
        words += (words.empty() ? "" : " ") + std::string(p == '1' ? "ON" : "OFF");
    return words;
}

std::string hexAddress(std::uint32_t address) {
    char text[16];
    // %04X pads to at least four digits, so 7FFCH stays four digits and 10000H takes five. Sixteen
    // bytes hold the widest 32-bit value with its H and terminator.
    std::snprintf(text, sizeof text, "%04XH", static_cast<unsigned>(address));
    return text;
}

namespace {

std::string range(std::uint32_t first, std::uint32_t last) {
    return hexAddress(first) + "-" + hexAddress(last);
}

bool written(const WrittenMemory& memory, std::uint32_t address) {
    // Addresses past the memory count as unwritten, which is what stops the run loops at its end.
    return address < memory.size() && memory.writerOf(address) != 0;
}

// The runs of written bytes from `window` on, each with the lowest and highest unit that wrote it.
void addBeyondWindow(std::uint32_t window, const WrittenMemory& memory,
                     const UnitsNamed& unitsNamed, std::string_view verb,
                     std::vector<Finding>& findings) {
    const std::string beyond = ", beyond the window " + range(0, window - 1);
    for (std::uint32_t at = window; at < memory.size();) {
        if (!written(memory, at)) {
            ++at;
            continue;
        }
        std::uint32_t first = at;
        std::uint64_t low = memory.writerOf(at), high = low;
        // This stops at the first unwritten byte or at the memory's end; the outer loop resumes
        // there.
        for (; written(memory, at); ++at) {
            low = std::min(low, memory.writerOf(at));
            high = std::max(high, memory.writerOf(at));
        }
        std::string bytes = byteCount(at - first) + " at " + range(first, at - 1) + beyond;
        findings.push_back(
            {low, low == high ? std::string(verb) + "s " + bytes
                              : unitsNamed(low, high) + " " + std::string(verb) + " " + bytes});
    }
}

std::string chipLine(const Target& target) {
    const std::uint32_t window = target.windowSize();
    std::string line = "chip: " + chipLabel(*target.chip) + " on " +
                       std::string(boardName(target.board)) + ", window " + range(0, window - 1);
    // This applies when the Plus 8 board sets a chip larger than 8K.
    if (window < target.chip->sizeBytes()) line += " (the board holds 8K)";
    return line;
}

// The processor's start: its reset vector, or its first bytes at 0000H.
void addCpu(const Target& target, const WrittenMemory& memory, TargetReport& report) {
    const Cpu& cpu = *target.cpu;
    const std::string name = "the " + std::string(cpu.name) + "'s ";
    if (!cpu.vectorsAtTop()) {
        std::string bytes;
        // At most three bytes are shown, stopping at the first unwritten one: C3 00 01 gives " C3H
        // 00H 01H".
        for (std::uint32_t at = 0; at < 3 && written(memory, at); ++at)
            bytes += " " + hexByte(memory.byteAt(at)) + "H";
        report.lines.push_back("cpu: " + std::string(cpu.name) +
                               ", starts at 0000H:" + (bytes.empty() ? " nothing written" : bytes));
        if (bytes.empty())
            report.findings.push_back(
                {0, "nothing is written at 0000H, where the " + std::string(cpu.name) + " starts"});
        return;
    }
    const std::uint32_t top = target.windowSize();
    std::string resetLine;
    for (std::size_t i = 0; i < cpu.vectorCount; ++i) {
        const CpuVector& v = cpu.vectors[i];
        // Vectors are placed below the window's top, not the chip's: a 6502 reset vector (fromTop
        // 4) under a window of 8000H sits at 7FFCH.
        const std::uint32_t at = top - v.fromTop;
        const bool whole = written(memory, at) && written(memory, at + 1);
        std::string where = std::string(v.name) + " vector at " + hexAddress(at);
        if (i == cpu.resetVector) {
            std::string value = "not written";
            if (whole) {
                std::uint8_t first = memory.byteAt(at), second = memory.byteAt(at + 1);
                // Little-endian makes the second byte the high one: 00 E0 at 7FFCH reads E000H.
                value = cpu.littleEndian ? hexByte(second) + hexByte(first) + "H"
                                         : hexByte(first) + hexByte(second) + "H";
            }
            resetLine = "cpu: " + std::string(cpu.name) + ", " + where + ": " + value;
        }
        // Every vector in the table is checked and gets a finding when either of its bytes is
        // missing, but only the reset vector gives a line.
        if (!whole)
            report.findings.push_back(
                {0, name + where + "-" + hexAddress(at + 1) + " is not written"});
    }
    report.lines.push_back(resetLine);
}

}  // namespace

TargetReport checkTarget(const Target& target, const WrittenMemory& memory,
                         const UnitsNamed& unitsNamed, std::string_view verb) {
    TargetReport report;
    if (target.chip != nullptr) {
        const std::uint32_t window = target.windowSize();
        const SwitchSetting& setting = target.chip->settingOn(target.board);
        report.lines.push_back(chipLine(target));
        report.lines.push_back("DIP SW 1: " + switchWords(setting.sw1));
        report.lines.push_back("DIP SW 2: " + switchWords(setting.sw2));
        addBeyondWindow(window, memory, unitsNamed, verb, report.findings);
        bool inside = false;
        for (std::uint32_t at = 0; at < window && !inside; ++at) inside = written(memory, at);
        if (!inside)
            report.findings.push_back({0, "nothing is " +
                                              std::string(verb == "write" ? "written" : "stored") +
                                              " inside the window " + range(0, window - 1)});
    }
    // Running this after the chip block puts the processor's line after the switch rows.
    if (target.cpu != nullptr) addCpu(target, memory, report);
    return report;
}

std::optional<BeyondChip> firstBeyondChip(const Target& target, const WrittenMemory& memory) {
    if (target.chip == nullptr) return std::nullopt;
    // This scans from the chip's size, so bytes past a Plus 8 window but within the chip are not
    // returned here.
    for (std::uint32_t at = target.chip->sizeBytes(); at < memory.size(); ++at)
        if (memory.writerOf(at) != 0) return BeyondChip{at, memory.writerOf(at)};
    return std::nullopt;
}

}  // namespace image
