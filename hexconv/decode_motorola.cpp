#include <algorithm>

#include "decoders.h"
#include "record_fields.h"

namespace hexconv {
namespace {

// The data bytes a record's count leaves besides its address (two, three or four bytes by its
// type) and the checksum.
std::size_t dataBytesOf(std::string_view kind, long count) {
    long addressBytes = kind == "2" || kind == "8" ? 3 : kind == "3" || kind == "7" ? 4 : 2;
    long data = count - addressBytes - 1;
    return data > 0 ? static_cast<std::size_t>(data) : 0;
}

}  // namespace

void decodeMotorola(SourceLines& source, WorkBuffer& buffer, BankState& state,
                    pc::Console& console) {
    console.write("MOTOROLA S Hex to Binary converter\n");
    state.highestOf(Bank::Low) = 0;
    std::string_view line;
    while (source.next(line)) {
        // The end record is known by its type digit alone, whatever stands before it.
        std::string_view kind = line.substr(std::min<std::size_t>(1, line.size()), 1);
        if (kind == "9") {
            state.tell({line, kind, 0, 0, image::RecordTaken::End});
            return;
        }
        if (columnChar(line, 0) != 'S') continue;
        long count = static_cast<long>(fieldAt(line, 2, 2));
        if (kind != "1") {
            state.tell({line, kind, 0, dataBytesOf(kind, count), image::RecordTaken::PassedOver});
            continue;
        }
        std::uint32_t address = fieldAt(line, 4, 4);
        state.tell({line, kind, address, dataBytesOf(kind, count), image::RecordTaken::AsData});
        // The count includes the two address bytes and the checksum.
        storeData(line, 8, count - 3, address, buffer, state, Bank::Low);
    }
}

}  // namespace hexconv
