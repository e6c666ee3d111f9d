#pragma once

#include <chrono>
#include <optional>

namespace loader {

// When a new version of the watched file is taken. Writers show the end of their work in two
// strong ways, a close after writing and a rename onto the name, and then the version is taken
// almost at once; a change without them (a writer that keeps the file open) is taken once the file
// has been quiet for longer. A hex file read without its end record is not complete: it waits for
// the next change, and after a while without one it is taken as it is.
class SettleRule {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds AfterClose{10};
    static constexpr std::chrono::milliseconds AfterWrite{200};
    static constexpr std::chrono::milliseconds WithoutEndRecord{2000};

    // The file changed at `now`; `closed`: by a close after writing or a rename onto its name.
    void changed(Clock::time_point now, bool closed);
    // When the next version is due, or nothing while there is none.
    std::optional<Clock::time_point> due() const;
    // The version due now was taken whole (or found gone): nothing more until the next change.
    void taken() { state_ = State::Idle; }
    // The version due now was read without its end record: wait for the next change.
    void takenIncomplete() { state_ = State::Incomplete; }
    // True when the version due is one that had no end record and got no change since.
    bool dueAsItIs() const { return state_ == State::Incomplete; }

  private:
    enum class State { Idle, Settling, Incomplete };
    State state_ = State::Idle;
    Clock::time_point lastChange_{};
    bool closed_ = false;
};

}  // namespace loader
