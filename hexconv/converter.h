#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "image/target.h"
#include "pc/byte_io.h"
#include "pc/console.h"

namespace hexconv {

// What the Linux options change in a run.
struct ConvertSettings {
    std::uint8_t fill = 0x00;  // what addresses that no record sets hold in the output
    bool strict = false;       // write no output when the check finds anything
    // --chip, --board, --cpu: with a chip the output is the chip's size, and a byte past its end
    // is refused; the check holds the image against the target.
    image::Target target;
};

// One whole run: banner, answers, decoding and the output file. Returns the exit status on every
// way out, a termination signal (128 + its number) and a failed allocation (1) included. Messages
// that are the program's own and not part of its screen go to `errors`.
// With settings.strict, the check looks on while the source is decoded; when it finds anything,
// its report goes to `errors` and no output is made.
int runConverter(const std::vector<std::string>& words, const ConvertSettings& settings,
                 pc::Console& console, pc::ByteSink& errors);

}  // namespace hexconv
