#pragma once

#include <cstdint>
#include <string>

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

// The build's name in its own messages: vload1, vload2 or vload3.
inline std::string programName(const BuildConstants& build) {
    return "vload" + std::to_string(build.LoaderVariant);
}

}  // namespace loader
