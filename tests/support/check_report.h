#pragma once

// Reading the reports of --check: findings between the first line and "map:", then the map.
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

using ReportLines = std::vector<std::string>;

// The finding lines of a report: between its first line and the map, without the lines that a
// target (--chip, --board, --cpu) adds before them.
inline ReportLines findingLines(const std::string& report) {
    ReportLines lines;
    std::istringstream in(report);
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line) && line != "map:") {
        bool targetLine =
            line.starts_with("chip: ") || line.starts_with("DIP SW ") || line.starts_with("cpu: ");
        if (!targetLine) lines.push_back(line);
    }
    return lines;
}

}  // namespace testsupport
