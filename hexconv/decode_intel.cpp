/*
 * Decodes Intel hex lines into the work buffer. Type 01 ends decoding, and type 02 switches the
 * current bank by the segment's first digit. Every other type is stored as data at its address in
 * the current bank. Each record is told to the state before it is acted on, so an onlooking check
 * sees every record, the end record included.
 */
#include "decoders.h"
#include "image/hex_digits.h"
#include "record_fields.h"

namespace hexconv {

void decodeIntel(SourceLines& source, WorkBuffer& buffer, BankState& state, pc::Console& console) {
    console.write("INTEL 80/86 Hex to Binary converter\n");
    // Reset so that a source that stores nothing leaves the low bank's highest mark at 0.
    state.highestOf(Bank::Low) = 0;
    std::string_view line;
    while (source.next(line)) {
        if (columnChar(line, 0) != ':') continue;
        std::uint32_t count = fieldAt(line, 1, 2);
        std::uint32_t address = fieldAt(line, 3, 4);
        std::uint32_t type = fieldAt(line, 7, 2);
        const std::string kind = image::hexByte(static_cast<std::uint8_t>(type));
        if (type == 0x01) {
            state.tell({line, kind, address, 0, image::RecordTaken::End});
            return;
        }
        if (type == 0x02) {
            // Only the segment's first digit picks the bank: 0xxx low, anything else high.
            if (columnChar(line, 9) == '0') {
                state.currentBank = Bank::Low;
            } else {
                state.currentBank = Bank::High;
                state.highBankUsed = true;
            }
            state.tell({line, kind, address, 0, image::RecordTaken::PassedOver});
            continue;
        }
        state.tell({line, kind, address, count, image::RecordTaken::AsData});
        storeData(line, 9, count, address, buffer, state, state.currentBank);
    }
}

}  // namespace hexconv
