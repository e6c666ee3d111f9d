#pragma once

#include <string>

#include "input_file.h"

namespace loader {

// The lines of a hex text file. A line ends at CR, at LF or at CR LF; of a longer line only the
// first 255 characters are kept. The text ends at the end of the file or at a Ctrl-Z.
class TextLines {
  public:
    static constexpr std::size_t MaxLine = 255;

    explicit TextLines(InputFile& file) : file_(file) {}
    bool atEnd();
    std::string readLine();
    // The last line read was longer than MaxLine: its rest was skipped.
    bool lastLineCut() const { return lastLineCut_; }

  private:
    InputFile& file_;
    bool ended_ = false;
    bool lastLineCut_ = false;
};

}  // namespace loader
