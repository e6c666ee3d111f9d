#pragma once

// Reading the reports of --check: findings between the first line and "map:", then the map.
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

using ReportLines = std::vector<std::string>;

// The finding lines of a report: between its first line and the map.
inline ReportLines findingLines(const std::string& report) {
    ReportLines lines;
    std::istringstream in(report);
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line) && line != "map:") lines.push_back(line);
    return lines;
}

}  // namespace testsupport
