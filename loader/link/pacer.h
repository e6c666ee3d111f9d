#pragma once

namespace loader {

// The two waits of the port link; tests replace them to count instead of waiting.
class Pacer {
  public:
    virtual ~Pacer() = default;
    virtual void pauseUnits(unsigned units) = 0;
    virtual void waitMilliseconds(unsigned milliseconds) = 0;
};

}  // namespace loader
