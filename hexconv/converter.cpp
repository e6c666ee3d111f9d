#include "converter.h"

#include <memory>
#include <new>
#include <optional>

#include "answers.h"
#include "chip_output.h"
#include "conversion_opening.h"
#include "hex_format.h"
#include "image/target_check.h"
#include "memory_reserve.h"
#include "output_file.h"
#include "pc/program_exit.h"
#include "pc/signals.h"
#include "source_check.h"
#include "source_file.h"

namespace hexconv {
namespace {

constexpr int Failure = pc::ExitFailure;

void writeDirectly(pc::Console& console, std::string_view text) {
    for (char c : text) console.writeNow(std::string_view(&c, 1));
}

// With --strict: the report on `errors` and no output when the check found anything.
bool refusedByCheck(const SourceCheck& check, pc::Console& console, pc::ByteSink& errors) {
    if (check.clean()) return false;
    console.flush();
    check.writeReport(errors);
    errors.writeBytes("hexconv: --strict: nothing written\n");
    return true;
}

// The banks into the output: the low bank, the high bank when used; with --chip, cut or made up
// to the chip's size.
void writeImage(BlockSink& output, const WorkBuffer& buffer, const BankState& state,
                const ConvertSettings& settings) {
    std::optional<ChipSizedSink> chipSized;
    if (settings.target.chip != nullptr)
        chipSized.emplace(output, settings.target.chip->sizeBytes(), settings.fill);
    BlockSink& sink = chipSized ? static_cast<BlockSink&>(*chipSized) : output;
    writeBank(sink, buffer.bank(Bank::Low), state.highestAddress[0]);
    if (state.highBankUsed) writeBank(sink, buffer.bank(Bank::High), state.highestAddress[1]);
    if (chipSized) chipSized->finish();
}

int convert(const std::vector<std::string>& words, const ConvertSettings& settings,
            pc::Console& console, pc::ByteSink& errors) {
    console.write(
        "HEXCONV  hex file to binary image converter\n"
        "Reads an Intel 80/86, Motorola S1 or Tektronix hex file and writes its bytes\n"
        "as a binary image (OBJ file) that begins at address 0000H.\n"
        "\n");
    Answers answers = getAnswers(words, console);
    console.write("\n");

    SourceFile source(answers.sourceName);
    std::optional<HexFormat> format;
    switch (checkOpening(source, answers.formatAnswer, answers.outputName, format)) {
        case OpeningFault::None:
            break;
        case OpeningFault::SourceNotFound:
            console.write("Source file not found!\n");
            return Failure;
        case OpeningFault::UnknownFormat:
            console.write("Hex format type error!\n");
            return Failure;
        case OpeningFault::OutputIsSource:
            console.flush();
            errors.writeBytes("hexconv: the output file is the source file; nothing written\n");
            return Failure;
    }

    console.flush();
    writeDirectly(console, "Wait...");
    console.write("\n");

    std::unique_ptr<WorkBuffer> buffer = WorkBuffer::obtain();
    if (!buffer) {
        console.write(AllocationFailure);
        return Failure;
    }
    buffer->fill(settings.fill);
    BankState state;
    SourceLines lines(source.fd());
    Decoder decode = decoderFor(*format);
    std::optional<SourceCheck> check;
    // --chip needs to know which line stored a byte past the chip: the check looks on for it.
    if (settings.strict || settings.target.chip != nullptr) {
        check.emplace(*format, answers.sourceName, settings.fill, settings.target);
        decodeChecked(*check, decode, lines, *buffer, state, console);
    } else {
        decode(lines, *buffer, state, console);
    }
    // A source that could not be read to its end must not give a partial image as a success.
    if (lines.readFailed()) {
        console.write("Source file could not be read completely!\n");
        return Failure;
    }
    if (settings.strict && refusedByCheck(*check, console, errors)) return Failure;
    if (check && check->beyondChip()) {
        const image::BeyondChip& beyond = *check->beyondChip();
        const image::MemoryChip& chip = *settings.target.chip;
        console.flush();
        errors.writeBytes("hexconv: line " + std::to_string(beyond.writer) + " stores a byte at " +
                          image::hexAddress(beyond.address) + ", past the end of the " +
                          std::string(chip.name) + " (" + image::hexAddress(chip.sizeBytes()) +
                          " bytes); nothing written\n");
        return Failure;
    }

    // An interrupt during decoding leaves no output behind.
    pc::throwIfSignalled();
    OutputFile output;
    if (!output.create(answers.outputName)) {
        // Opening a FIFO waits for its reader; a signal ends that wait.
        pc::throwIfSignalled();
        console.write("dest file dir can not be made ?\n");
        return Failure;
    }
    writeImage(output, *buffer, state, settings);
    output.flush();
    // An interrupt while writing takes the output away again (the output's destructor).
    pc::throwIfSignalled();
    if (!output.close()) {
        console.write("Output file could not be written completely!\n");
        output.keep();
        return Failure;
    }
    console.write("Convert complete \n");
    output.keep();
    return pc::ExitSuccess;
}

}  // namespace

int runConverter(const std::vector<std::string>& words, const ConvertSettings& settings,
                 pc::Console& console, pc::ByteSink& errors) {
    try {
        return convert(words, settings, console, errors);
    } catch (const pc::ProgramExit& exit) {
        return exit.status;
    } catch (const std::bad_alloc&) {
        // Everything that was asked for has unwound by now, the output included.
        console.flush();
        console.write(AllocationFailure);
        return Failure;
    }
}

}  // namespace hexconv
