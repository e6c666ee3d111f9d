#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "image/record_report.h"

namespace testsupport {

// A record report as a test keeps it: the run's line is gone by the time the test looks.
struct HeardRecord {
    std::string kind;
    std::uint32_t address;
    std::size_t bytes;
    image::RecordTaken taken;
    bool operator==(const HeardRecord&) const = default;
};

inline HeardRecord heardRecord(const image::RecordReport& report) {
    return {std::string(report.kind), report.address, report.bytes, report.taken};
}

}  // namespace testsupport
