#pragma once

namespace loader {

// The two waits of the port link; tests replace them to count instead of waiting.
class Pacer {
  public:
    virtual ~Pacer() = default;
    virtual void pauseUnits(unsigned units) = 0;
    virtual void waitMilliseconds(unsigned milliseconds) = 0;
};

// Takes no time: for runs that reach no board (the dry run, the fuzzer).
class NoPauses : public Pacer {
  public:
    void pauseUnits(unsigned) override {}
    void waitMilliseconds(unsigned) override {}
};

}  // namespace loader
