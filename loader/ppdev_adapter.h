#pragma once

#include <string>

#include "adapter.h"

namespace loader {

// A parallel port reached through the kernel's ppdev driver (/dev/parportN), claimed exclusively
// for the run and released at its end.
class PpdevAdapter : public Adapter {
  public:
    // Throws std::runtime_error with the reason when the port cannot be claimed.
    explicit PpdevAdapter(const std::string& device);
    ~PpdevAdapter() override;
    PpdevAdapter(const PpdevAdapter&) = delete;
    PpdevAdapter& operator=(const PpdevAdapter&) = delete;

    void writeData(std::uint8_t value) override;
    void writeControl(std::uint8_t value) override;

  private:
    int fd_ = -1;
};

}  // namespace loader
