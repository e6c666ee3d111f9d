/*
 * Returns the first fault in a fixed order: missing source, then unknown format, then an output
 * that is the source; `format` stays set when only the last check fails.
 */
#include "conversion_opening.h"

namespace hexconv {

OpeningFault checkOpening(const SourceFile& source, const std::string& formatAnswer,
                          const std::string& outputName, std::optional<HexFormat>& format) {
    if (!source.isOpen()) return OpeningFault::SourceNotFound;
    format = formatChosenBy(formatAnswer);
    if (!format) return OpeningFault::UnknownFormat;
    if (source.isSameFileAs(outputName)) return OpeningFault::OutputIsSource;
    return OpeningFault::None;
}

}  // namespace hexconv
