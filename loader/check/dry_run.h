#pragma once

#include <cstdint>

#include "image/record_report.h"
#include "loader/link/adapter.h"
#include "loader/link/pacer.h"

namespace loader {

// A dry run of a download (--check, --strict): the download's own code runs, but every byte goes
// here instead of to the board, with the address that its write cycle would store it at. The line
// intake tells it of every line it takes, in file order, before the line's record step runs; the
// record step tells it how it took the record, before its bytes. So the dry run knows which line
// wrote which bytes, and why, without reading the file itself.
class DryRun : public image::RecordWatch {
  public:
    // `isRecord`: the line begins with the format's record mark; `cut`: the line was longer than
    // the 255 characters that the line intake keeps.
    virtual void lineTaken(bool isRecord, bool cut) = 0;
    virtual void written(std::uint16_t address, std::uint8_t data) = 0;
};

// What stands behind the port link in a dry run, with NoPauses: the release steps reach no board
// and take no time.
class NoBoard : public Adapter {
  public:
    void writeData(std::uint8_t) override {}
    void writeControl(std::uint8_t) override {}
};

}  // namespace loader
