/*
 * Formats a check's findings into report lines and frames them, with a header, target lines and
 * map lines, into one text. checkReport calls findingLines to order and name the findings.
 */
#include "check_report.h"

#include <algorithm>

namespace image {

std::string byteCount(std::uint64_t count) {
    return std::to_string(count) + (count == 1 ? " byte" : " bytes");
}

std::vector<std::string> findingLines(
    const std::vector<Finding>& findings,
    const std::function<std::string(std::uint64_t unit)>& unitName) {
    std::vector<const Finding*> ordered;
    for (const Finding& f : findings) ordered.push_back(&f);
    // The stable sort keeps findings in their given order within a unit. Unit 0 sorts as the
    // largest value, so whole-file findings come last.
    std::stable_sort(ordered.begin(), ordered.end(), [](const Finding* a, const Finding* b) {
        return (a->unit == 0 ? UINT64_MAX : a->unit) < (b->unit == 0 ? UINT64_MAX : b->unit);
    });
    std::vector<std::string> lines;
    for (const Finding* f : ordered)
        lines.push_back((f->unit == 0 ? std::string("file") : unitName(f->unit)) + ": " + f->text);
    return lines;
}

std::string checkReport(const std::string& header, const std::vector<std::string>& targetLines,
                        const std::vector<Finding>& findings,
                        const std::function<std::string(std::uint64_t unit)>& unitName,
                        const std::vector<std::string>& mapLines) {
    std::string text = header + "\n";
    for (const std::string& line : targetLines) text += line + "\n";
    for (const std::string& line : findingLines(findings, unitName)) text += line + "\n";
    text += "map:\n";
    for (const std::string& line : mapLines) text += line + "\n";
    // This counts findings, not the lines written above.
    text += "findings: " + std::to_string(findings.size()) + "\n";
    return text;
}

}  // namespace image
