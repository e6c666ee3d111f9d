/*
 * Splits a command tail into at most three fields in one pass with a single index: each field
 * starts after blanks and runs to the next separator.
 */
#include "split_arguments.h"

namespace binedit {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
bool isSeparator(char c) {
    return c == ',' || c == '.' || c == ' ';
}

}  // namespace

ArgumentFields splitArguments(std::string_view text) {
    ArgumentFields fields;
    std::string* targets[] = {&fields.fieldOne, &fields.fieldTwo, &fields.fieldThree};
    std::size_t i = 0;
    for (std::size_t f = 0; f < 3; ++f) {
        // Stepping over exactly one separator means "1,,5" gives the fields "1", "" and "5". Tab
        // is skipped only before a field; inside one it is kept.
        if (f > 0) ++i;  // step over the separator that ended the field before
        while (i < text.size() && isBlank(text[i])) ++i;
        if (i >= text.size()) break;
        while (i < text.size() && !isSeparator(text[i])) {
            // Characters past the capacity are still stepped over, so the next field starts at the
            // right place.
            if (targets[f]->size() < ArgumentFields::FieldCapacity) targets[f]->push_back(text[i]);
            ++i;
        }
        if (i >= text.size()) break;
    }
    return fields;
}

}  // namespace binedit
