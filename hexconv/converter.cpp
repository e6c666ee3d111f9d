#include "converter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include "answers.h"
#include "decoders.h"
#include "pc/signals.h"
#include "write_bank.h"

namespace hexconv {
namespace {

constexpr int Failure = 1;

using Decoder = void (*)(SourceLines&, WorkBuffer&, BankState&, pc::Console&);

// The source stays open until the run ends.
class SourceFile {
  public:
    explicit SourceFile(const std::string& path) {
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat info {};
        // A directory opens on this system but is no source file.
        if (fd_ >= 0 && (::fstat(fd_, &info) != 0 || S_ISDIR(info.st_mode))) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~SourceFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    SourceFile(const SourceFile&) = delete;
    SourceFile& operator=(const SourceFile&) = delete;
    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }

  private:
    int fd_ = -1;
};

Decoder decoderFor(const std::string& formatAnswer) {
    char letter = formatAnswer.empty() ? '\0' : formatAnswer[0];
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    switch (letter) {
        case 'I':
            return decodeIntel;
        case 'M':
            return decodeMotorola;
        case 'T':
            return decodeTektronix;
        default:
            return nullptr;
    }
}

void writeDirectly(pc::Console& console, std::string_view text) {
    for (char c : text) console.writeNow(std::string_view(&c, 1));
}

}  // namespace

int runConverter(const std::vector<std::string>& words, pc::Console& console) {
    console.write(
        "HEXCONV  hex file to binary image converter\n"
        "Reads an Intel 80/86, Motorola S1 or Tektronix hex file and writes its bytes\n"
        "as a binary image (OBJ file) that begins at address 0000H.\n"
        "\n");
    Answers answers = getAnswers(words, console);
    console.write("\n");

    SourceFile source(answers.sourceName);
    if (!source.isOpen()) {
        console.write("Source file not found!\n");
        return Failure;
    }
    Decoder decode = decoderFor(answers.formatAnswer);
    if (decode == nullptr) {
        console.write("Hex format type error!\n");
        return Failure;
    }

    console.flush();
    writeDirectly(console, "Wait...");
    console.write("\n");

    std::unique_ptr<WorkBuffer> buffer = WorkBuffer::obtain();
    if (!buffer) {
        console.write("Memory work buffer allocation error !\n");
        return Failure;
    }
    buffer->clear();
    BankState state;
    SourceLines lines(source.fd());
    decode(lines, *buffer, state, console);
    // A source that could not be read to its end must not give a partial image as a success.
    if (lines.readFailed()) {
        console.write("Source file could not be read completely!\n");
        return Failure;
    }

    // An interrupt during decoding leaves no output behind.
    pc::throwIfSignalled();
    OutputFile output;
    if (!output.create(answers.outputName)) {
        console.write("dest file dir can not be made ?\n");
        return Failure;
    }
    writeBank(output, buffer->bank(Bank::Low), state.highestOf(Bank::Low));
    if (state.highBankUsed)
        writeBank(output, buffer->bank(Bank::High), state.highestOf(Bank::High));
    if (!output.close()) {
        console.write("Output file could not be written completely!\n");
        return Failure;
    }
    console.write("Convert complete \n");
    return 0;
}

}  // namespace hexconv
