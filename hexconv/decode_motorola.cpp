#include "decoders.h"
#include "record_fields.h"

namespace hexconv {

void decodeMotorola(SourceLines& source, WorkBuffer& buffer, BankState& state,
                    pc::Console& console) {
    console.write("MOTOROLA S Hex to Binary converter\n");
    state.highestOf(Bank::Low) = 0;
    std::string_view line;
    while (source.next(line)) {
        // The end record is known by its type digit alone, whatever stands before it.
        if (columnChar(line, 1) == '9') return;
        if (columnChar(line, 0) != 'S' || columnChar(line, 1) != '1') continue;
        long count = static_cast<long>(fieldAt(line, 2, 2));
        std::uint32_t address = fieldAt(line, 4, 4);
        // The count includes the two address bytes and the checksum.
        storeData(line, 8, count - 3, address, buffer, state, Bank::Low);
    }
}

}  // namespace hexconv
