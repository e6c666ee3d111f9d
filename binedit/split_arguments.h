#pragma once

#include <string>
#include <string_view>

namespace binedit {

// The three argument fields of a command line; a field holds at most FieldCapacity characters.
struct ArgumentFields {
    static constexpr std::size_t FieldCapacity = 15;
    std::string fieldOne;
    std::string fieldTwo;
    std::string fieldThree;
};

// Splits the text behind the command letter at commas, periods and spaces, skipping blanks (space,
// tab) before each field. A field's characters beyond FieldCapacity are dropped.
ArgumentFields splitArguments(std::string_view text);

}  // namespace binedit
