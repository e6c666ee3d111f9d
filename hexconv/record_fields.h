#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "work_buffer.h"

namespace hexconv {

// A fixed-column field: its characters (fewer where the line ends inside it) read by readHexField.
std::uint32_t fieldAt(std::string_view line, std::size_t column, std::size_t width);

// The character in a column, or '\0' past the end of the line.
inline char columnChar(std::string_view line, std::size_t column) {
    return column < line.size() ? line[column] : '\0';
}

// Stores count two-digit data bytes from dataColumn on at address, modulo the bank size, raising
// the bank's highest address (32 bits, no wrap). Bytes whose digits lie past the end of the line
// are not there and store nothing.
void storeData(std::string_view line, std::size_t dataColumn, long count, std::uint32_t address,
               WorkBuffer& buffer, BankState& state, Bank bank);

}  // namespace hexconv
