#pragma once

#include <string>
#include <string_view>

#include "pc/byte_io.h"
#include "pc/console.h"

namespace loader {

// The loader's own messages, as opposed to the DOS texts on the screen: one line each on standard
// error, headed by the program's name. The screen is handed on first, so that the two streams
// show in the order they were written.
class Diagnostics {
  public:
    Diagnostics(pc::Console& screen, pc::ByteSink& errors, std::string program)
        : screen_(screen), errors_(errors), program_(std::move(program)) {}

    void report(std::string_view line) {
        screen_.flush();
        errors_.writeBytes(program_ + ": " + std::string(line) + "\n");
    }

  private:
    pc::Console& screen_;
    pc::ByteSink& errors_;
    std::string program_;
};

}  // namespace loader
