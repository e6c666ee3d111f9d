/*
 * Checks a download by listening to it rather than reading the file. The download's line intake
 * calls lineTaken for each line, its record step calls recordTaken before a record's bytes, and
 * each byte arrives through written. DownloadCheck turns that stream into findings keyed by line
 * or, for an image, by the file's byte plus one. Some state stays open until a later event closes
 * it, so each case is reported once: the record in progress, a run of records of one type, the
 * records after an end record, and an image's wrap. finish must run after the download and before
 * findingLines or writeReport, because only finish closes those open runs and adds the whole-run
 * findings.
 */
#include "download_check.h"

#include "image/shown_name.h"
#include "image/target_check.h"
#include "loader/hex_text.h"
#include "record_check.h"

namespace loader {
namespace {

// Joins two addresses, each written by FormatHexWord and followed by H, into one inclusive span
// such as the one a record wrote.
std::string range(std::uint16_t first, std::uint16_t last) {
    return FormatHexWord(first) + "H-" + FormatHexWord(last) + "H";
}

// The Motorola case breaks out of the switch to the final return, so any value the switch does not
// name also reads as Motorola S-records; selectionName does the same with odd bytes.
std::string formatName(FileFormat format) {
    switch (format) {
        case FileFormat::BinaryImage:
            return "binary image";
        case FileFormat::IntelHex:
            return "Intel HEX";
        case FileFormat::Motorola:
            break;
    }
    return "Motorola S-records";
}

std::string selectionName(ByteSelection selection) {
    switch (selection) {
        case ByteSelection::All:
            return "all bytes";
        case ByteSelection::Even:
            return "even bytes";
        case ByteSelection::Odd:
            break;
    }
    return "odd bytes";
}

}  // namespace

// The header ends in a newline; writeReport removes it because the report frame ends the line
// itself.
std::string checkHeader(const DownloadRequest& request, const std::string& program) {
    return program + " check: " + image::shownName(request.fileName) + ", " +
           formatName(request.format) + ", offset " + request.offsetText + "H, " +
           selectionName(request.selection) + "\n";
}

std::string checkErrorLine(const std::string& message) {
    return "error: " + image::shownName(message);
}

namespace {

// The board as the download leaves it: who wrote each address last, and the byte.
class BoardMemory : public image::WrittenMemory {
  public:
    // BoardMemory holds references to the check's own map and bytes, so it must not outlive the
    // DownloadCheck; finish builds it only as a temporary for checkTarget.
    BoardMemory(const image::OverwriteMap& map, const std::vector<std::uint8_t>& bytes)
        : map_(map), bytes_(bytes) {}
    std::uint32_t size() const override { return map_.size(); }
    std::uint64_t writerOf(std::uint32_t address) const override { return map_.writerOf(address); }
    std::uint8_t byteAt(std::uint32_t address) const override { return bytes_[address]; }

  private:
    const image::OverwriteMap& map_;
    const std::vector<std::uint8_t>& bytes_;
};

}  // namespace

// For an image's even or odd member, consecutive writes come from file bytes two apart (see
// written), so the overwrite map is given a unit step of 2 to join them into one run. The bytes
// start at 0 for the target check.
DownloadCheck::DownloadCheck(const DownloadRequest& request, std::string program,
                             const image::Target& target)
    : request_(request),
      program_(std::move(program)),
      image_(request.format == FileFormat::BinaryImage),
      // An image's even or odd member takes every second byte of the file.
      map_(65536, image_ && request.selection != ByteSelection::All ? 2 : 1),
      target_(target),
      bytes_(65536, 0) {}

void DownloadCheck::add(std::uint64_t line, std::string text) {
    findings_.push_back({line, std::move(text)});
}

// "line 3" for a hex file; "byte 4096" (the file's byte, counted from 0) for an image.
std::string DownloadCheck::unitName(std::uint64_t unit) const {
    // An image's units are the file byte index plus one, so that 0 can stand for "nothing written"
    // in the overwrite map; the name takes the 1 back off, so unit 4097 reads "byte 4096".
    return image_ ? "byte " + std::to_string(unit - 1) : "line " + std::to_string(unit);
}

// "lines 3-9", "bytes 0-4095", or one of them alone.
std::string DownloadCheck::unitsNamed(std::uint64_t first, std::uint64_t last) const {
    if (first == last) return unitName(first);
    auto number = [this](std::uint64_t unit) { return std::to_string(image_ ? unit - 1 : unit); };
    return (image_ ? "bytes " : "lines ") + number(first) + "-" + number(last);
}

// The previous record is closed first, because all of its bytes arrived before this next line was
// taken.
void DownloadCheck::lineTaken(bool isRecord, bool cut) {
    closeRecord();
    ++lineNumber_;
    lineCut_ = cut;
    if (!isRecord) {
        // The line after a stray one is read in its place; a second stray line ends the run.
        if (pendingStray_ != 0) {
            strayPair_ = pendingStray_;
            pendingStray_ = 0;
        } else {
            pendingStray_ = lineNumber_;
        }
        return;
    }
    if (pendingStray_ != 0) add(pendingStray_, "not a record, passed over");
    pendingStray_ = 0;
    // A fresh Record numbered with this line; number 0 means no record is open, and written then
    // ignores a hex file's bytes.
    record_ = Record{};
    record_.number = lineNumber_;
}

// An end record first reports the records that followed any earlier end record, then becomes the
// new endLine_. So the records between two end records are counted against the first of them.
void DownloadCheck::recordTaken(const image::RecordReport& report) {
    record_.isEnd = report.taken == image::RecordTaken::End;
    record_.start = report.address;
    if (record_.isEnd) {
        sawEnd_ = true;
        closeAfterEnd();
        endLine_ = lineNumber_;
        return;
    }
    if (endLine_ != 0) {
        if (afterEnd_++ == 0) firstAfterEnd_ = lineNumber_;
        lastAfterEnd_ = lineNumber_;
    }
    // The download takes no checksum and reads a bad digit as 0: the record's own digits tell
    // whether its bytes are those the file's maker wrote.
    bool intel = request_.format == FileFormat::IntelHex;
    std::string fault = intel ? intelRecordFault(report.line, lineCut_)
                              : motorolaRecordFault(report.line, lineCut_);
    if (!fault.empty()) add(lineNumber_, fault);
    // Only data records ("00" for Intel, "1" for Motorola) stay unlabelled. An Intel type 04
    // becomes "type 04" and an S2 record becomes "S2", for closeTypeRun to report.
    if (report.kind != (intel ? "00" : "1"))
        record_.writtenAs.assign(intel ? "type " : "S").append(report.kind);
}

// An end record, a record that wrote nothing, or no open record gives no address finding; the slot
// is simply reset.
void DownloadCheck::closeRecord() {
    Record& r = record_;
    if (r.number == 0 || r.isEnd || r.writes == 0) {
        r = Record{};
        return;
    }
    if (!r.writtenAs.empty()) {
        // Records of one such type in a row (an S2 file, say) are one finding.
        if (typeRun_.lines > 0 && typeRun_.label == r.writtenAs &&
            r.number == typeRun_.first + typeRun_.lines) {
            ++typeRun_.lines;
            typeRun_.writes += r.writes;
        } else {
            closeTypeRun();
            typeRun_ = TypeRun{r.writtenAs, r.number, 1, r.writes, r.first, r.last};
        }
    }
    // With a chip, an offset that takes a record past FFFFH into the window is what the user
    // means: the chip sits at the top of the processor's map, and the offset takes its base away.
    const bool intoWindow =
        target_.chip != nullptr && r.wrapped == 0 && r.last < target_.windowSize();
    // start is the record address plus the offset, not wrapped. For address F000H with offset
    // 2000H, start is 11000H; subtracting the offset again shows the finding as "F000H + 2000H".
    if (r.start > 0xFFFF && !intoWindow) {
        add(r.number,
            "record address + offset lies past FFFFH (" +
                FormatHexWord(static_cast<std::uint16_t>(r.start - request_.offset.value_or(0))) +
                "H + " + FormatHexWord(request_.offset.value_or(0)) + "H): written at " +
                range(r.first, r.last));
    } else if (r.wrapped > 0) {
        add(r.number, "runs past FFFFH: " + image::byteCount(r.wrapped) + " wrap to " +
                          range(static_cast<std::uint16_t>(r.last - r.wrapped + 1), r.last));
    }
    r = Record{};
}

void DownloadCheck::closeTypeRun() {
    const TypeRun& t = typeRun_;
    if (t.lines == 0) return;
    bool intel = request_.format == FileFormat::IntelHex;
    // A lone record shows its own addresses. A longer run shows only the write total, because
    // firstAddress and lastAddress hold the first record's addresses alone.
    if (t.lines == 1)
        add(t.first, t.label + (intel ? " record written as data: " : " record read as S1: ") +
                         image::byteCount(t.writes) + " at " +
                         range(t.firstAddress, t.lastAddress));
    else
        add(t.first, unitsNamed(t.first, t.first + t.lines - 1) + " are " + t.label +
                         (intel ? " records, written as data: " : " records, read as S1: ") +
                         image::byteCount(t.writes) + " written");
    typeRun_ = TypeRun{};
}

// Called at each end record and at finish. Every stretch of records after an end record therefore
// becomes one finding at that end record's line.
void DownloadCheck::closeAfterEnd() {
    if (afterEnd_ == 0) return;
    add(endLine_, "end record, but the download reads on: " +
                      (afterEnd_ == 1 ? "1 record after it ("
                                      : std::to_string(afterEnd_) + " records after it (") +
                      unitsNamed(firstAfterEnd_, lastAfterEnd_) +
                      (afterEnd_ == 1 ? ") is loaded too" : ") are loaded too"));
    afterEnd_ = 0;
}

void DownloadCheck::written(std::uint16_t address, std::uint8_t data) {
    std::uint64_t unit = lineNumber_;
    // For an image, the unit is the file byte this write came from. With the Even selection and
    // offset 0001H, the third byte written (total_ 2) is file byte 2·2+1 = 5, since 1 + 5 is even;
    // its unit is 6.
    if (image_) {
        // Which byte of the file this is, by the selection's rule: the even member takes the bytes
        // whose offset + position is even.
        std::uint64_t index = total_;
        std::uint32_t odd = request_.offset.value_or(0) & 1u;
        if (request_.selection == ByteSelection::Even) index = 2 * total_ + odd;
        if (request_.selection == ByteSelection::Odd) index = 2 * total_ + 1 - odd;
        unit = index + 1;
        // An image writes rising addresses, so a drop means it passed FFFFH. Any earlier wrap is
        // reported first, and counting restarts at the byte that dropped.
        if (total_ > 0 && address < previousAddress_) {
            closeImageWrap();
            imageWrapUnit_ = unit;
        }
        if (imageWrapUnit_ != 0) {
            ++imageWrapped_;
            imageWrapLast_ = address;
        }
    } else if (record_.number != 0) {
        if (record_.writes == 0) record_.first = address;
        if (record_.wrapped > 0 || (record_.writes > 0 && address < record_.last))
            ++record_.wrapped;
        record_.last = address;
        ++record_.writes;
    }
    previousAddress_ = address;
    ++total_;
    // The map records which unit wrote the address last, and bytes_ keeps the last value for the
    // target check.
    map_.write(address, unit);
    bytes_[address] = data;
}

void DownloadCheck::closeImageWrap() {
    if (imageWrapUnit_ == 0) return;
    add(imageWrapUnit_,
        "the image runs past FFFFH: " + image::byteCount(imageWrapped_) + " from here on wrap to " +
            range(static_cast<std::uint16_t>(imageWrapLast_ - imageWrapped_ + 1), imageWrapLast_));
    imageWrapUnit_ = 0;
    imageWrapped_ = 0;
}

// The close steps come first so that the runs still open become findings before the whole-run
// checks are made.
void DownloadCheck::finish() {
    closeRecord();
    closeTypeRun();
    closeAfterEnd();
    closeImageWrap();
    if (!stopMessage_.empty()) {
        const std::string unloaded = "no count line is shown";
        // Two stray lines in a row are what stopped the run, so the finding names both lines.
        // Without that pair, the stop is placed at the last line taken.
        if (strayPair_ != 0)
            add(strayPair_, "lines " + std::to_string(strayPair_) + " and " +
                                std::to_string(strayPair_ + 1) +
                                " are not records: the download stops here with " + stopMessage_ +
                                "; nothing after them is written, and " + unloaded);
        else
            add(lineNumber_, "the download stops at this line with " + stopMessage_ +
                                 "; nothing from here on is written, and " + unloaded);
    } else if (pendingStray_ != 0) {
        // A stray line left pending at the end had no follower to decide it, so it is reported as
        // passed over here.
        add(pendingStray_, "not a record, passed over");  // the last line of the file
    }
    // A copy cut short or a file still being written loads without a word: only the missing end
    // record tells. A run stopped early never reached the end.
    if (!image_ && !sawEnd_ && stopMessage_.empty())
        add(0, request_.format == FileFormat::IntelHex
                   ? "the file ends without an end record (a record of count 00): it may be cut "
                     "short"
                   : "the file ends without an S9 end record: it may be cut short");
    // Each overwrite run is reported at the first unit that wrote again. It names the byte count,
    // the addresses, and the units whose bytes were replaced.
    for (const image::Overwrite& o : map_.overwrites()) {
        std::string again = image::byteCount(o.lastAddress - o.firstAddress + 1u) + " again at " +
                            range(static_cast<std::uint16_t>(o.firstAddress),
                                  static_cast<std::uint16_t>(o.lastAddress)) +
                            ", first written by " + unitsNamed(o.firstEarlier, o.lastEarlier);
        if (o.firstUnit == o.lastUnit)
            add(o.firstUnit, "writes " + again);
        else
            add(o.firstUnit, unitsNamed(o.firstUnit, o.lastUnit) + " write " + again);
    }
    if (total_ == 0) add(0, "nothing is written to the board");
    // The target check reads the memory as the download leaves it and names units through
    // unitsNamed. Its findings are added after all the others, and its lines head the report.
    if (target_.given()) {
        image::TargetReport report = image::checkTarget(
            target_, BoardMemory(map_, bytes_),
            [this](std::uint64_t first, std::uint64_t last) { return unitsNamed(first, last); });
        targetLines_ = std::move(report.lines);
        for (image::Finding& f : report.findings) findings_.push_back(std::move(f));
    }
}

std::vector<std::string> DownloadCheck::findingLines() const {
    return image::findingLines(findings_, [this](std::uint64_t unit) { return unitName(unit); });
}

void DownloadCheck::writeReport(pc::ByteSink& sink) const {
    std::vector<std::string> mapLines;
    for (const image::WrittenRange& r : map_.ranges())
        mapLines.push_back(FormatHexWord(static_cast<std::uint16_t>(r.first)) + "-" +
                           FormatHexWord(static_cast<std::uint16_t>(r.last)) + "  " +
                           std::to_string(r.last - r.first + 1u) + " bytes");
    // The download's count line shows the same number, modulo 65,536.
    mapLines.push_back("total  " + std::to_string(total_) + " bytes  " +
                       FormatHexWord(static_cast<std::uint16_t>(total_)) + "H BYTE");
    std::string header = checkHeader(request_, program_);
    header.pop_back();  // the frame ends the line
    auto unitName = [this](std::uint64_t unit) { return this->unitName(unit); };
    sink.writeBytes(image::checkReport(header, targetLines_, findings_, unitName, mapLines));
}

}  // namespace loader
