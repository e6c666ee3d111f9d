#pragma once

#include <cstdint>
#include <vector>

#include "board_record.h"
#include "loader/check/dry_run.h"

namespace loader {

// Beside the check in a version's dry run: notes every byte the download writes, with its
// address, in order. That is what a full load of the version writes.
class WriteRecorder : public DryRun {
  public:
    void lineTaken(bool, bool) override {}
    void recordTaken(const image::RecordReport&) override {}
    void written(std::uint16_t address, std::uint8_t value) override {
        writes.push_back({address, value});
    }
    std::vector<BoardWrite> writes;
};

}  // namespace loader
