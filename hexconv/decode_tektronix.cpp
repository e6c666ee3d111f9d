#include "decoders.h"
#include "record_fields.h"

namespace hexconv {

void decodeTektronix(SourceLines& source, WorkBuffer& buffer, BankState& state,
                     pc::Console& console) {
    console.write("TEKTRONICS Hex to Binary converter\n");
    state.highestOf(Bank::Low) = 0;
    std::string_view line;
    // No record ends the decoding: the termination record has count 0 and stores nothing.
    while (source.next(line)) {
        if (columnChar(line, 0) != '/') continue;
        std::uint32_t address = fieldAt(line, 1, 4);
        std::uint32_t count = fieldAt(line, 5, 2);
        state.tell({line, {}, address, count, image::RecordTaken::AsData});
        storeData(line, 9, count, address, buffer, state, Bank::Low);
    }
}

}  // namespace hexconv
