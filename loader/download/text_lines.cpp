/*
 * Splits an InputFile into the lines of a hex text, stopping at the end of the file or at the
 * first Ctrl-Z.
 */
#include "text_lines.h"

#include "pc/key_codes.h"

namespace loader {

bool TextLines::atEnd() {
    if (!ended_) {
        int b = file_.peek();
        // ended_ stays set once true, so bytes after a Ctrl-Z are never read, and the Ctrl-Z
        // itself is never taken.
        ended_ = (b < 0 || b == pc::key::CtrlZ);
    }
    return ended_;
}

std::string TextLines::readLine() {
    std::string line;
    lastLineCut_ = false;
    while (!atEnd()) {
        int b = file_.get();
        if (b == '\r') {
            if (file_.peek() == '\n') file_.get();
            break;
        }
        if (b == '\n') break;
        // Past MaxLine characters, the rest of the line is still read up to its end but dropped.
        if (line.size() < MaxLine)
            line.push_back(static_cast<char>(b));
        else
            lastLineCut_ = true;
    }
    return line;
}

}  // namespace loader
