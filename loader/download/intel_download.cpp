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

    void recordStep(std::string_view line, std::uint16_t offset, ByteSender& sender,
                    pc::Console& console) override {
        unsigned count = ParseHexByte(lineField(line, 2, 2));
        if (count == 0) {
            console.write("\b");
            console.write(endMessage_);
            console.write("\n");
            return;
        }
        std::uint16_t address = ParseHexWord(lineField(line, 4, 4));
        sender.start(static_cast<std::uint16_t>(address + offset));
        for (unsigned i = 1; i <= count; ++i)
            sender.send(ParseHexByte(lineField(line, 8 + 2 * i, 2)));
    }

  private:
    std::string_view endMessage_;
};

bool downloadIntel(DownloadContext& context, std::uint16_t offset, ByteSelection selection,
                   std::string_view endMessage) {
    IntelFormat format(endMessage);
    return runTextDownload(context, format, offset, selection);
}

}  // namespace

bool DownloadIntel(DownloadContext& context, std::uint16_t offset) {
    return downloadIntel(context, offset, ByteSelection::All, "END OF INTEL FILE");
}

bool DownloadIntelEven(DownloadContext& context, std::uint16_t offset) {
    return downloadIntel(context, offset, ByteSelection::Even, "END OF INTEL FILE EVEN");
}

bool DownloadIntelOdd(DownloadContext& context, std::uint16_t offset) {
    return downloadIntel(context, offset, ByteSelection::Odd, "END OF INTEL FILE ODD");
}

}  // namespace loader
