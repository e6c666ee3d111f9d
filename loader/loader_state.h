#pragma once

#include <cstdint>

namespace loader {

// What the loader keeps for its whole run.
struct LoaderState {
    std::uint8_t DelaySetting = 1;  // pacing of every port pause; changed only by SelectDelay
    bool HexDigitsOk = true;        // cleared by the checked hex parsers
};

// The two constants that tell the three builds apart.
struct BuildConstants {
    std::uint16_t AdapterBase;  // 03BCH, 0378H or 0278H
    int LoaderVariant;          // 1, 2 or 3
};

}  // namespace loader
