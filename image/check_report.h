#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace image {

// One thing a check found: where (a line, or a byte of an image; 0 for the whole file) and what.
struct Finding {
    std::uint64_t unit;
    std::string text;
};

// "1 byte", "2 bytes"
std::string byteCount(std::uint64_t count);

// The findings as a report shows them, one a line without its line end: in file order, those
// about the whole file last, each as "<unit>: <text>" with the unit named by `unitName` ("file"
// for the whole file).
std::vector<std::string> findingLines(
    const std::vector<Finding>& findings,
    const std::function<std::string(std::uint64_t unit)>& unitName);

// The frame of both checks' reports: the header line; the target's lines (the chip, the board, the
// processor; none without them); the finding lines; "map:" and the map's lines; "findings: N".
// Each program words its own header, units and map.
std::string checkReport(const std::string& header, const std::vector<std::string>& targetLines,
                        const std::vector<Finding>& findings,
                        const std::function<std::string(std::uint64_t unit)>& unitName,
                        const std::vector<std::string>& mapLines);

}  // namespace image
