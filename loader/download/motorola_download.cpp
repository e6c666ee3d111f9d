#include "motorola_download.h"

#include "loader/hex_text.h"

namespace loader {
namespace {

class MotorolaFormat : public TextFormat {
  public:
    char recordMark() const override { return 'S'; }
    std::string_view formatError() const override { return "NO MOTOROLA HEX FORMAT"; }

    void recordStep(std::string_view line, std::uint16_t offset, ByteSender& sender,
                    pc::Console& console) override {
        if (lineField(line, 2, 1) == "9") {
            console.write("\bEND OF MOTOROLA FILE\n");
            return;
        }
        // The count covers the two address bytes and the checksum too.
        unsigned count = ParseHexByte(lineField(line, 3, 2));
        std::uint16_t address = ParseHexWord(lineField(line, 5, 4));
        sender.start(static_cast<std::uint16_t>(address + offset));
        for (unsigned i = 1; i + 3 <= count; ++i)
            sender.send(ParseHexByte(lineField(line, 7 + 2 * i, 2)));
    }
};

bool downloadMotorola(DownloadContext& context, std::uint16_t offset, ByteSelection selection) {
    MotorolaFormat format;
    return runTextDownload(context, format, offset, selection);
}

}  // namespace

bool DownloadMotorola(DownloadContext& context, std::uint16_t offset) {
    return downloadMotorola(context, offset, ByteSelection::All);
}

bool DownloadMotorolaEven(DownloadContext& context, std::uint16_t offset) {
    return downloadMotorola(context, offset, ByteSelection::Even);
}

bool DownloadMotorolaOdd(DownloadContext& context, std::uint16_t offset) {
    return downloadMotorola(context, offset, ByteSelection::Odd);
}

}  // namespace loader
