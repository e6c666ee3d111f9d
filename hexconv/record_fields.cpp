#include "record_fields.h"

#include "read_hex_field.h"

namespace hexconv {

std::uint32_t fieldAt(std::string_view line, std::size_t column, std::size_t width) {
    if (column >= line.size()) return 0;
    return readHexField(line.substr(column, width)).value;
}

void storeData(std::string_view line, std::size_t dataColumn, long count, std::uint32_t address,
               WorkBuffer& buffer, BankState& state, Bank bank) {
    std::uint8_t* bytes = buffer.bank(bank);
    std::uint32_t& highest = state.highestOf(bank);
    for (long i = 0; i < count; ++i) {
        std::size_t column = dataColumn + 2 * static_cast<std::size_t>(i);
        if (column >= line.size()) break;
        std::uint32_t at = address + static_cast<std::uint32_t>(i);
        bytes[at % BankSize] = static_cast<std::uint8_t>(fieldAt(line, column, 2));
        if (at > highest) highest = at;
    }
}

}  // namespace hexconv
