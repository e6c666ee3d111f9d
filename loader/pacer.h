#pragma once

namespace loader {

// The two waits of the port link; tests replace them to count instead of waiting.
class Pacer {
  public:
    virtual ~Pacer() = default;
    virtual void pauseUnits(unsigned units) = 0;
    virtual void waitMilliseconds(unsigned milliseconds) = 0;
};

// One pause unit is a busy wait of 1 microsecond; the millisecond wait is real time.
class RealPacer : public Pacer {
  public:
    void pauseUnits(unsigned units) override;
    void waitMilliseconds(unsigned milliseconds) override;
};

}  // namespace loader
