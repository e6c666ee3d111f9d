#pragma once

#include <string>

#include "adapter.h"

namespace loader {

// A parallel port reached through the kernel's ppdev driver (/dev/parportN), claimed exclusively
// for the run and released at its end.
class PpdevAdapter : public Adapter {
  public:
    // Opens and claims `device`; `name` is how messages call the port. Throws PortError with the
    // reason when the port cannot be claimed.
    PpdevAdapter(const std::string& device, const std::string& name);
    ~PpdevAdapter() override;
    PpdevAdapter(const PpdevAdapter&) = delete;
    PpdevAdapter& operator=(const PpdevAdapter&) = delete;

    // Throw PortError when the driver refuses the write: the port cannot be written at all (the
    // first write), or it went away.
    void writeData(std::uint8_t value) override;
    void writeControl(std::uint8_t value) override;

  private:
    void writeRegister(unsigned long request, std::uint8_t value);
    int fd_ = -1;
    std::string name_;
    bool written_ = false;  // a register write has reached the port
};

}  // namespace loader
