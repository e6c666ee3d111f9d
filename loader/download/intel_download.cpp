/*
 * Reads Intel HEX lines through the shared text download frame. IntelFormat supplies the ':' mark,
 * its format message, and a record step that reads the count, the address and the data bytes from
 * fixed columns. The three public members differ only in their byte selection and end message.
 */
#include "intel_download.h"

#include "loader/hex_text.h"

namespace loader {
namespace {

// The record type and the checksum are never examined: a count of 0 is the end record, anything
// else is data at its address.
class IntelFormat : public TextFormat {
  public:
    explicit IntelFormat(std::string_view endMessage) : endMessage_(endMessage) {}
    char recordMark() const override { return ':'; }
    std::string_view formatError() const override { return "NO INTEL HEX FORMAT"; }

    // Columns are 1-based: the count at 2, the address at 4, the type at 8, and data byte i at
    // 8+2i. Example: ":03100000AABBCC" gives count 3 and address 1000H, with AA, BB and CC taken
    // from columns 10, 12 and 14.
    void recordStep(std::string_view line, std::uint16_t offset, ByteSender& sender,
                    pc::Console& console) override {
        unsigned count = ParseHexByte(lineField(line, 2, 2));
        std::string_view type = lineField(line, 8, 2);  // told, never acted on
        if (count == 0) {
            // The end record's address is never read.
            sender.tell({line, type, 0, 0, image::RecordTaken::End});
            console.write("\b");
            // The end message names the selection, as passed in by the public member.
            console.write(endMessage_);
            console.write("\n");
            return;
        }
        bool addressOk = true;
        std::uint16_t address = ParseHexWordChecked(lineField(line, 4, 4), addressOk);
        // The record is told to the dry run before a bad address throws, so --check also sees the
        // failing record.
        sender.tell(
            {line, type, std::uint32_t{address} + offset, count, image::RecordTaken::AsData});
        if (!addressOk) throw BadHexWord{};
        // On the board the address plus offset wraps at 16 bits, while the report above keeps the
        // full 32-bit sum.
        sender.start(static_cast<std::uint16_t>(address + offset));
        for (unsigned i = 1; i <= count; ++i)
            sender.send(ParseHexByte(lineField(line, 8 + 2 * i, 2)));
    }

  private:
    // Views the string literal passed in by the public members, which outlives the format.
    std::string_view endMessage_;
};

DownloadEnd downloadIntel(DownloadContext& context, std::uint16_t offset, ByteSelection selection,
                          std::string_view endMessage) {
    IntelFormat format(endMessage);
    return runTextDownload(context, format, offset, selection);
}

}  // namespace

DownloadEnd DownloadIntel(DownloadContext& context, std::uint16_t offset) {
    return downloadIntel(context, offset, ByteSelection::All, "END OF INTEL FILE");
}

DownloadEnd DownloadIntelEven(DownloadContext& context, std::uint16_t offset) {
    return downloadIntel(context, offset, ByteSelection::Even, "END OF INTEL FILE EVEN");
}

DownloadEnd DownloadIntelOdd(DownloadContext& context, std::uint16_t offset) {
    return downloadIntel(context, offset, ByteSelection::Odd, "END OF INTEL FILE ODD");
}

}  // namespace loader
