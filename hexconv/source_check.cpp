#include "source_check.h"

#include "image/check_report.h"
#include "image/hex_digits.h"
#include "image/shown_name.h"
#include "record_check.h"
#include "record_fields.h"

namespace hexconv {
namespace {

// Offsets within a bank, which a record that runs past FFFFH leaves behind.
std::string hexWord(std::uint32_t value) {
    return image::hexWord(static_cast<std::uint16_t>(value));
}

std::string bankName(Bank bank) {
    return bank == Bank::Low ? "the low bank" : "the high bank";
}

// "line 3" or "lines 3-9"
std::string linesNamed(std::uint64_t first, std::uint64_t last) {
    if (first == last) return "line " + std::to_string(first);
    return "lines " + std::to_string(first) + "-" + std::to_string(last);
}

std::string overwriteText(const image::Overwrite& o) {
    // The map holds the two banks one after the other.
    Bank bank = o.firstAddress < BankSize ? Bank::Low : Bank::High;
    std::string where = image::byteCount(o.lastAddress - o.firstAddress + 1) + " again at " +
                        hexWord(o.firstAddress) + "H-" + hexWord(o.lastAddress) + "H of " +
                        bankName(bank) + ", first stored by " +
                        linesNamed(o.firstEarlier, o.lastEarlier);
    if (o.firstUnit == o.lastUnit) return "stores " + where;
    return linesNamed(o.firstUnit, o.lastUnit) + " store " + where;
}

char recordMark(HexFormat format) {
    switch (format) {
        case HexFormat::Intel:
            return ':';
        case HexFormat::Motorola:
            return 'S';
        case HexFormat::Tektronix:
            break;
    }
    return '/';
}

std::uint32_t outputBlocks(std::uint32_t highest) {
    return (highest >> 7) + 1;
}

// The output file as the driver writes it: the low bank's blocks, then the high bank's when it is
// used; who stored each of its bytes, and the byte.
class OutputImage : public image::WrittenMemory {
  public:
    OutputImage(const image::OverwriteMap& map, const BankState& state, const WorkBuffer& buffer)
        : map_(map),
          buffer_(buffer),
          lowLength_(outputBlocks(state.highestAddress[0]) * 128),
          size_(lowLength_ +
                (state.highBankUsed ? outputBlocks(state.highestAddress[1]) * 128 : 0)) {}
    std::uint32_t size() const override { return size_; }
    std::uint64_t writerOf(std::uint32_t offset) const override {
        auto [bank, address] = where(offset);
        return map_.writerOf(static_cast<std::uint32_t>(static_cast<std::size_t>(bank) * BankSize) +
                             address);
    }
    std::uint8_t byteAt(std::uint32_t offset) const override {
        auto [bank, address] = where(offset);
        return buffer_.bank(bank)[address];
    }

  private:
    // Offsets past a bank's end repeat it from 0000H, as writeBank does.
    std::pair<Bank, std::uint32_t> where(std::uint32_t offset) const {
        if (offset < lowLength_) return {Bank::Low, offset % BankSize};
        return {Bank::High, (offset - lowLength_) % BankSize};
    }
    const image::OverwriteMap& map_;
    const WorkBuffer& buffer_;
    std::uint32_t lowLength_;
    std::uint32_t size_;
};

}  // namespace

void SourceCheck::add(std::uint64_t line, std::string text) {
    findings_.push_back({line, std::move(text)});
}

void SourceCheck::lineRead(std::string_view piece, std::size_t lineNumber, bool continued) {
    closeLine();
    line_ = lineNumber;
    storedAsData_.clear();
    if (decodingEnded_) {
        // The decoder has returned: it takes nothing more, so the check looks for records itself.
        if (!continued && columnChar(piece, 0) == recordMark(format_)) {
            if (recordsAfterEnd_++ == 0) firstAfterEnd_ = line_;
            lastAfterEnd_ = line_;
        }
        return;
    }
    if (continued) {
        // The decoder takes each further piece as a line of its own.
        if (longLineReported_ != line_)
            add(line_, "longer than 255 characters: the rest of it is read as further lines");
        longLineReported_ = line_;
        return;
    }
    // An empty line is no record, and none lost; any other line the decoder tells nothing of is
    // passed over.
    lineOpen_ = !piece.empty();
}

void SourceCheck::closeLine() {
    if (!lineOpen_) return;
    lineOpen_ = false;
    if (strayFirst_ == 0 || line_ != strayLast_ + 1) {
        closeStrayRun();
        strayFirst_ = line_;
    }
    strayLast_ = line_;
}

void SourceCheck::closeStrayRun() {
    if (strayFirst_ == 0) return;
    if (strayFirst_ == strayLast_)
        add(strayFirst_, "not a record, passed over");
    else
        add(strayFirst_, linesNamed(strayFirst_, strayLast_) + " are not records, passed over");
    strayFirst_ = strayLast_ = 0;
}

void SourceCheck::recordTaken(const image::RecordReport& report) {
    if (report.taken == image::RecordTaken::End) sawEnd_ = true;
    // A piece of a long line that the decoder takes as a record is reported as the long line.
    if (!lineOpen_) return;
    lineOpen_ = false;
    closeStrayRun();
    switch (format_) {
        case HexFormat::Intel:
            checkIntel(report);
            return;
        case HexFormat::Motorola:
            checkMotorola(report);
            return;
        case HexFormat::Tektronix:
            checkTektronix(report);
            return;
    }
}

void SourceCheck::checkTektronix(const image::RecordReport& report) {
    if (std::string fault = tektronixRecordFault(report.line); !fault.empty())
        add(line_, std::move(fault));
    // The decoder reads past the termination record, and stores what follows it.
    if (report.bytes == 0) {
        if (terminationLine_ == 0) terminationLine_ = line_;
    } else if (terminationLine_ != 0) {
        if (dataAfterTermination_++ == 0) firstAfterTermination_ = line_;
        lastAfterTermination_ = line_;
    }
}

void SourceCheck::checkIntel(const image::RecordReport& report) {
    if (std::string fault = intelRecordFault(report.line); !fault.empty())
        add(line_, std::move(fault));
    if (report.taken == image::RecordTaken::PassedOver) {
        // Type 02: the decoder has switched banks by its segment.
        bool low = state_->currentBank == Bank::Low;
        std::string_view line = report.line;
        add(line_, "type 02, segment " +
                       std::string(line.substr(std::min<std::size_t>(9, line.size()), 4)) +
                       ": the records after it go to " + bankName(state_->currentBank) +
                       (low ? "" : ", which follows the low bank in the output"));
    } else if (report.taken == image::RecordTaken::AsData && report.kind != "00") {
        storedAsData_ = "type " + std::string(report.kind);
    }
}

void SourceCheck::checkMotorola(const image::RecordReport& report) {
    if (report.taken == image::RecordTaken::End) {
        if (columnChar(report.line, 0) != 'S')
            add(line_, "the '9' in column 2 ends the conversion, though the line is no S9 record");
        return;
    }
    if (report.taken == image::RecordTaken::AsData) {
        if (std::string fault = motorolaRecordFault(report.line); !fault.empty())
            add(line_, std::move(fault));
    } else if (report.kind == "2" || report.kind == "3") {
        if (report.bytes > 0) noteTypeRun("S" + std::string(report.kind), report.bytes, "");
    } else if (report.kind != "0" && report.kind != "5" && report.kind != "7" &&
               report.kind != "8") {
        add(line_, "not a record of the format, passed over");
    }
}

// Records of one such type in a row (an S2 file, say) are one finding.
void SourceCheck::noteTypeRun(std::string label, std::size_t bytes, std::string where) {
    if (typeRun_.lines > 0 && typeRun_.label == label && line_ == typeRun_.first + typeRun_.lines) {
        ++typeRun_.lines;
        typeRun_.bytes += bytes;
        return;
    }
    closeTypeRun();
    typeRun_ = TypeRun{std::move(label), line_, 1, bytes, std::move(where)};
}

void SourceCheck::closeTypeRun() {
    const TypeRun& t = typeRun_;
    if (t.lines == 0) return;
    bool passedOver = t.where.empty();  // S2 and S3 records; Intel types are stored
    if (t.lines == 1 && passedOver)
        add(t.first, t.label + " record passed over: its " + image::byteCount(t.bytes) +
                         " of data are not converted");
    else if (t.lines == 1)
        add(t.first,
            t.label + " record stored as data: " + image::byteCount(t.bytes) + " at " + t.where);
    else if (passedOver)
        add(t.first, linesNamed(t.first, t.first + t.lines - 1) + " are " + t.label +
                         " records, passed over: their " + image::byteCount(t.bytes) +
                         " of data are not converted");
    else
        add(t.first, linesNamed(t.first, t.first + t.lines - 1) + " are " + t.label +
                         " records, stored as data: " + image::byteCount(t.bytes));
    typeRun_ = TypeRun{};
}

void SourceCheck::stored(Bank bank, std::uint32_t address, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        map_.write(static_cast<std::uint32_t>(static_cast<std::size_t>(bank) * BankSize +
                                              (address + i) % BankSize),
                   line_);
    std::uint32_t last = address + static_cast<std::uint32_t>(count) - 1;
    if (!storedAsData_.empty())
        noteTypeRun(storedAsData_, count,
                    hexWord(address) + "H-" + hexWord(last) + "H of " + bankName(bank));
    if (last > 0xFFFF)
        add(line_, "runs past FFFFH: " + image::byteCount(last - 0xFFFF) + " wrap to 0000H-" +
                       hexWord(last) + "H of " + bankName(bank) +
                       ", and the output repeats the bank from 0000H");
}

void SourceCheck::finish(const BankState& state, const WorkBuffer& buffer) {
    closeLine();
    closeStrayRun();
    closeTypeRun();
    if (recordsAfterEnd_ > 0) {
        // The decoder returned after reading the end record: the last line it read.
        add(endLine_, "the conversion ends here: " + std::to_string(recordsAfterEnd_) +
                          (recordsAfterEnd_ == 1 ? " record" : " records") + " after it (" +
                          linesNamed(firstAfterEnd_, lastAfterEnd_) + ") not converted");
    }
    if (dataAfterTermination_ > 0) {
        bool one = dataAfterTermination_ == 1;
        add(terminationLine_, "termination record, but the conversion reads on: " +
                                  std::to_string(dataAfterTermination_) +
                                  (one ? " record" : " records") + " with data after it (" +
                                  linesNamed(firstAfterTermination_, lastAfterTermination_) +
                                  (one ? ") is converted too" : ") are converted too"));
    }
    // A copy cut short or a file still being written converts without a word: only the missing
    // end record tells. Tektronix files often end without a termination record (srec_cat writes
    // one only with a start address), and the decoder never looks for one.
    if (!sawEnd_ && format_ != HexFormat::Tektronix)
        add(0, format_ == HexFormat::Intel
                   ? "the file ends without an end record (type 01): it may be cut short"
                   : "the file ends without an S9 end record: it may be cut short");
    for (const image::Overwrite& o : map_.overwrites()) add(o.firstUnit, overwriteText(o));
    if (map_.empty()) add(0, "no record stores anything: the output holds fill bytes only");

    mapLines_.clear();
    std::size_t total = 0;
    for (Bank bank : {Bank::Low, Bank::High}) {
        if (bank == Bank::High && !state.highBankUsed) break;
        mapLines_.push_back(bank == Bank::Low ? "low bank:" : "high bank:");
        const auto base = static_cast<std::uint32_t>(static_cast<std::size_t>(bank) * BankSize);
        for (const image::WrittenRange& r : map_.ranges(base, base + BankSize)) {
            std::size_t length = r.last - r.first + 1;
            total += length;
            // Always "bytes" here, so that every range line has the same form.
            mapLines_.push_back(hexWord(r.first) + "-" + hexWord(r.last) + "  " +
                                std::to_string(length) + " bytes");
        }
    }
    mapLines_.push_back("total  " + std::to_string(total) + " bytes");
    const OutputImage output(map_, state, buffer);
    // With --chip the output is exactly the chip's size.
    std::uint32_t outputLength =
        target_.chip != nullptr ? target_.chip->sizeBytes() : output.size();
    mapLines_.push_back("output  " + std::to_string(outputLength) + " bytes");
    if (target_.given()) {
        image::TargetReport report = image::checkTarget(
            target_, output,
            [](std::uint64_t first, std::uint64_t last) { return linesNamed(first, last); },
            "store");
        targetLines_ = std::move(report.lines);
        for (image::Finding& f : report.findings) findings_.push_back(std::move(f));
        beyondChip_ = image::firstBeyondChip(target_, output);
    }
}

void SourceCheck::writeReport(pc::ByteSink& sink) const {
    std::string header = "hexconv check: " + image::shownName(sourceName_) + ", " +
                         std::string(formatName(format_)) + ", fill " + image::hexByte(fill_) + "H";
    auto lineName = [](std::uint64_t line) { return "line " + std::to_string(line); };
    sink.writeBytes(image::checkReport(header, targetLines_, findings_, lineName, mapLines_));
}

void decodeChecked(SourceCheck& check, Decoder decode, SourceLines& lines, WorkBuffer& buffer,
                   BankState& state, pc::Console& console) {
    lines.setWatch(&check);
    state.watch = &check;
    check.watchBanks(state);
    decode(lines, buffer, state, console);
    state.watch = nullptr;
    check.decodingEnded();
    std::string_view rest;
    while (lines.next(rest)) {
    }
    lines.setWatch(nullptr);
    check.finish(state, buffer);
}

}  // namespace hexconv
