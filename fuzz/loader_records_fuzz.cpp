// The loader's nine downloads over any file: the first byte chooses the download, the next two the
// offset, the rest is the file. A download that reaches its count line must count every byte the
// board stored.
#include <cstdint>
#include <cstdlib>

#include "fuzz/memory_file.h"
#include "loader/download/download_frame.h"
#include "loader/download/intel_download.h"
#include "loader/download/motorola_download.h"
#include "loader/download/obj_download.h"
#include "loader/hex_text.h"
#include "loader/link/adapter.h"
#include "loader/link/pacer.h"
#include "pc/program_exit.h"

namespace {

// Stands in for the board: data bytes are dropped, and each control write of 0DH counts as one
// stored byte, the number the download's count line is held against.
class CountingBoard : public loader::Adapter {
  public:
    void writeData(std::uint8_t) override {}
    void writeControl(std::uint8_t value) override { stores += value == 0x0D; }
    unsigned long stores = 0;
};

using Download = loader::DownloadEnd (*)(loader::DownloadContext&, std::uint16_t);
// Nine entries, so the first byte's remainder by 9 picks one: 0 to 2 Intel, 3 to 5 Motorola, 6 to
// 8 OBJ, each whole, even and odd.
constexpr Download Downloads[] = {
    loader::DownloadIntel,    loader::DownloadIntelEven,    loader::DownloadIntelOdd,
    loader::DownloadMotorola, loader::DownloadMotorolaEven, loader::DownloadMotorolaOdd,
    loader::DownloadObj,      loader::DownloadObjEven,      loader::DownloadObjOdd,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    static fuzzing::MemoryFile file;
    file.fill(data + 3, size - 3);
    Download download = Downloads[data[0] % 9];
    // High byte first: input bytes 12H and 34H give offset 1234H.
    auto offset = static_cast<std::uint16_t>(data[1] << 8 | data[2]);

    CountingBoard board;
    loader::NoPauses pacer;
    pc::StringSource keys("");
    pc::StringSink screen, errors;
    bool completed = false;
    {
        pc::Console console(keys, screen);
        loader::LoaderState state;
        loader::PortLink link(board, pacer, nullptr, console, state);
        loader::Diagnostics diagnostics(console, errors, "vload2");
        loader::DownloadContext context{console, link, file.path(), diagnostics};
        // A download that ends the program through ProgramExit leaves `completed` false, so its
        // screen is not checked.
        try {
            completed = download(context, offset).completed();
        } catch (const pc::ProgramExit&) {
        }
    }
    // The count line is four upper-case hex digits followed by "H BYTE", so 258 stores give "0102H
    // BYTE"; the cast keeps only the low 16 bits, so counts past FFFFH wrap.
    if (completed) {
        std::string count =
            loader::FormatHexWord(static_cast<std::uint16_t>(board.stores)) + "H BYTE\n";
        if (!screen.text.ends_with(count)) std::abort();
    }
    return 0;
}
