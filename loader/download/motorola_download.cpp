/*
 * Reads Motorola S-records through the shared text download frame. MotorolaFormat supplies the 'S'
 * mark and its format message, and a record step that ends at S9 and reads every other record as
 * data with a 16-bit address. The three public members differ only in byte selection.
 */
#include "motorola_download.h"

#include "loader/hex_text.h"

namespace loader {
namespace {

class MotorolaFormat : public TextFormat {
  public:
    char recordMark() const override { return 'S'; }
    std::string_view formatError() const override { return "NO MOTOROLA HEX FORMAT"; }

    // Columns: the type at 2, the count at 3, the address at 5, and data byte i at 7+2i. Example:
    // "S1051000AABBCC" has count 5, address 1000H and data AA and BB; CC is the checksum and is
    // not sent.
    void recordStep(std::string_view line, std::uint16_t offset, ByteSender& sender,
                    pc::Console& console) override {
        std::string_view type = lineField(line, 2, 1);
        // Every other type, S0 and S5 among them, is taken as data at its address.
        if (type == "9") {
            // The end record's address is never read.
            sender.tell({line, type, 0, 0, image::RecordTaken::End});
            console.write("\bEND OF MOTOROLA FILE\n");
            return;
        }
        // The count covers the two address bytes and the checksum too.
        unsigned count = ParseHexByte(lineField(line, 3, 2));
        bool addressOk = true;
        std::uint16_t address = ParseHexWordChecked(lineField(line, 5, 4), addressOk);
        // The report's data count leaves out the address bytes and the checksum, and stays 0 when
        // the count is below 3.
        sender.tell({line, type, std::uint32_t{address} + offset, count >= 3 ? count - 3 : 0,
                     image::RecordTaken::AsData});
        if (!addressOk) throw BadHexWord{};
        sender.start(static_cast<std::uint16_t>(address + offset));
        // A count of 3 or less sends nothing.
        for (unsigned i = 1; i + 3 <= count; ++i)
            sender.send(ParseHexByte(lineField(line, 7 + 2 * i, 2)));
    }
};

DownloadEnd downloadMotorola(DownloadContext& context, std::uint16_t offset,
                             ByteSelection selection) {
    MotorolaFormat format;
    return runTextDownload(context, format, offset, selection);
}

}  // namespace

DownloadEnd DownloadMotorola(DownloadContext& context, std::uint16_t offset) {
    return downloadMotorola(context, offset, ByteSelection::All);
}

DownloadEnd DownloadMotorolaEven(DownloadContext& context, std::uint16_t offset) {
    return downloadMotorola(context, offset, ByteSelection::Even);
}

DownloadEnd DownloadMotorolaOdd(DownloadContext& context, std::uint16_t offset) {
    return downloadMotorola(context, offset, ByteSelection::Odd);
}

}  // namespace loader
