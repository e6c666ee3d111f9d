#include "settle_rule.h"

namespace loader {

void SettleRule::changed(Clock::time_point now, bool closed) {
    state_ = State::Settling;
    lastChange_ = now;
    // Only the last change counts: a writer that opens the file again after a close is writing.
    closed_ = closed;
}

std::optional<SettleRule::Clock::time_point> SettleRule::due() const {
    switch (state_) {
        case State::Settling:
            return lastChange_ + (closed_ ? AfterClose : AfterWrite);
        case State::Incomplete:
            return lastChange_ + WithoutEndRecord;
        case State::Idle:
            break;
    }
    return std::nullopt;
}

}  // namespace loader
