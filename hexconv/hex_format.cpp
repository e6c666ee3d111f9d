/*
 * Maps the first letter of a format answer to a format, and a format to its decoder and its name
 * in the report.
 */
#include "hex_format.h"

#include "decoders.h"

namespace hexconv {

std::optional<HexFormat> formatChosenBy(const std::string& formatAnswer) {
    char letter = formatAnswer.empty() ? '\0' : formatAnswer[0];
    // Only ASCII lower case is folded; an empty answer becomes NUL and chooses nothing.
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    switch (letter) {
        case 'I':
            return HexFormat::Intel;
        case 'M':
            return HexFormat::Motorola;
        case 'T':
            return HexFormat::Tektronix;
        default:
            return std::nullopt;
    }
}

Decoder decoderFor(HexFormat format) {
    switch (format) {
        case HexFormat::Intel:
            return decodeIntel;
        case HexFormat::Motorola:
            return decodeMotorola;
        case HexFormat::Tektronix:
            // Tektronix breaks out of the switch so that the function returns on every path,
            // including for a value outside the enum.
            break;
    }
    return decodeTektronix;
}

std::string_view formatName(HexFormat format) {
    switch (format) {
        case HexFormat::Intel:
            return "Intel 80/86";
        case HexFormat::Motorola:
            return "Motorola S1";
        case HexFormat::Tektronix:
            break;
    }
    return "Tektronix";
}

}  // namespace hexconv
