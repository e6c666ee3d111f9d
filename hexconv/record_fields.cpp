/*
 * Reads fixed-column hex fields from a record line, and stores a record's data bytes in one bank
 * of the work buffer, telling any store watch what was stored.
 */
#include "record_fields.h"

#include "image/hex_digits.h"
#include "read_hex_field.h"

namespace hexconv {

std::uint32_t fieldAt(std::string_view line, std::size_t column, std::size_t width) {
    // substr would throw for a column past the end. A width that runs past the end is simply
    // shortened.
    if (column >= line.size()) return 0;
    return readHexField(line.substr(column, width)).value;
}

namespace {
// readHexField of a two-character field, without the general loop: the hot path of every decoder.
std::uint8_t byteFieldAt(std::string_view line, std::size_t column) {
    int high = image::hexDigitValue(line[column]);
    if (high < 0) return 0;
    // A lone last digit, or one followed by a non-digit, gives that one digit's value, as
    // readHexField would: "A" then "G" gives 0AH.
    int low = column + 1 < line.size() ? image::hexDigitValue(line[column + 1]) : -1;
    return static_cast<std::uint8_t>(low < 0 ? high : high * 16 + low);
}
}  // namespace

void storeData(std::string_view line, std::size_t dataColumn, long count, std::uint32_t address,
               WorkBuffer& buffer, BankState& state, Bank bank) {
    std::uint8_t* bytes = buffer.bank(bank);
    std::uint32_t& highest = state.highestOf(bank);
    long i = 0;
    for (; i < count; ++i) {
        std::size_t column = dataColumn + 2 * static_cast<std::size_t>(i);
        if (column >= line.size()) break;
        std::uint32_t at = address + static_cast<std::uint32_t>(i);
        // Only the stored byte wraps; highest keeps the unwrapped address. Address FFFFH plus 2
        // stores at 0001H but raises highest to 10001H.
        bytes[at % BankSize] = byteFieldAt(line, column);
        if (at > highest) highest = at;
    }
    // The watch is told of i, the bytes actually stored, which is fewer than count when the line
    // ends early.
    if (state.watch != nullptr && i > 0)
        state.watch->stored(bank, address, static_cast<std::size_t>(i));
}

}  // namespace hexconv
