#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace image {

// How a run (a download, a conversion) took a record.
enum class RecordTaken {
    AsData,      // its bytes were written or stored
    PassedOver,  // read, and its data left aside
    End,         // the end record
};

// What a record step or a decoder tells of each record it takes, as it took it.
struct RecordReport {
    std::string_view line;  // the record, as the run took it
    std::string_view kind;  // its type as the run sees it: "00", "04"; "1", "9"; empty for none
    std::uint32_t address;  // where its first byte goes, before any wrap to the memory's size
    std::size_t bytes;      // the data bytes it carries as the run reads them
    RecordTaken taken;
};

// Listens to a run's records; the checks build their findings from what it hears.
class RecordWatch {
  public:
    virtual ~RecordWatch() = default;
    virtual void recordTaken(const RecordReport& report) = 0;
};

}  // namespace image
