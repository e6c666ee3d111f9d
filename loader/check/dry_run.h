#pragma once

#include <cstdint>
#include <string_view>

#include "loader/link/adapter.h"
#include "loader/link/pacer.h"

namespace loader {

// A dry run of a download (--check, --strict): the download's own code runs, but every byte goes
// here instead of to the board, with the address that its write cycle would store it at. The line
// intake tells it of every line it takes, in file order, before the line's record step runs, so
// that the dry run knows which line wrote which bytes without reading the file itself.
class DryRun {
  public:
    virtual ~DryRun() = default;
    // `isRecord`: the line begins with the format's record mark.
    virtual void lineTaken(std::string_view line, bool isRecord) = 0;
    virtual void written(std::uint16_t address, std::uint8_t data) = 0;
};

// What stands behind the port link in a dry run: the release steps reach no board and take no
// time.
class NoBoard : public Adapter {
  public:
    void writeData(std::uint8_t) override {}
    void writeControl(std::uint8_t) override {}
};

class NoPauses : public Pacer {
  public:
    void pauseUnits(unsigned) override {}
    void waitMilliseconds(unsigned) override {}
};

}  // namespace loader
