// hexconv's three record decoders on any source text (the first byte chooses the decoder), then
// the banks written out block by block as the converter does.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "hexconv/decoders.h"
#include "hexconv/work_buffer.h"
#include "hexconv/write_bank.h"

namespace {

// Reads the first and the 128th byte of each block, so every block handed on must span at least
// 128 bytes; the sum gives those reads a use.
class CountingSink : public hexconv::BlockSink {
  public:
    void writeBlock(const std::uint8_t* block) override { sum += block[0] + block[127]; }
    unsigned long sum = 0;
};

using Decoder = void (*)(hexconv::SourceLines&, hexconv::WorkBuffer&, hexconv::BankState&,
                         pc::Console&);
// The order matters: the first byte's remainder by 3 picks 0 Intel, 1 Motorola, 2 Tektronix, so a
// first byte of 7 picks Motorola.
constexpr Decoder Decoders[] = {hexconv::decodeIntel, hexconv::decodeMotorola,
                                hexconv::decodeTektronix};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    // Obtained once and reused for every input; a buffer that cannot be had aborts the run rather
    // than letting it pass silently.
    static std::unique_ptr<hexconv::WorkBuffer> buffer = hexconv::WorkBuffer::obtain();
    if (!buffer) std::abort();
    // Cleared for each input so that bytes stored by an earlier input cannot reach this input's
    // blocks.
    buffer->clear();
    hexconv::SourceLines lines(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    hexconv::BankState state;
    pc::StringSource keys("");
    pc::StringSink screen;
    pc::Console console(keys, screen);
    Decoders[data[0] % 3](lines, *buffer, state, console);

    CountingSink sink;
    // The low bank is always written and the high bank only when the decoder marked it used, in
    // the same order the converter writes them.
    hexconv::writeBank(sink, buffer->bank(hexconv::Bank::Low), state.highestOf(hexconv::Bank::Low));
    if (state.highBankUsed)
        hexconv::writeBank(sink, buffer->bank(hexconv::Bank::High),
                           state.highestOf(hexconv::Bank::High));
    return 0;
}
