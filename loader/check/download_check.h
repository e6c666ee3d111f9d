#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dry_run.h"
#include "image/check_report.h"
#include "image/overwrite_map.h"
#include "image/target.h"
#include "loader/dispatch.h"
#include "pc/byte_io.h"

namespace loader {

// The report's first line: "vload2 check: rom.hex, Intel HEX, offset 0000H, all bytes".
std::string checkHeader(const DownloadRequest& request, const std::string& program);
// The report's line after its first when the download cannot read the file at all:
// "error: Cannot find file rom.hex".
std::string checkErrorLine(const std::string& message);

// The dry run of a download: told of every line its line intake takes and given every byte it
// writes, with its address. Tells what the download does that the file's maker may not
// expect: checksums that do not match, record types written as data, records or an image that
// wrap past FFFFH, bytes written twice, stray lines passed over, the two stray lines that end the
// run, records after the end record, a file that ends without its end record, nothing written. The
// download does the reading; the check reads nothing itself, so it sees exactly what the download
// does.
class DownloadCheck : public DryRun {
  public:
    // With a target (--chip, --board, --cpu) the report shows it, and the board addresses written
    // are held against the chip's window and the processor's start.
    DownloadCheck(const DownloadRequest& request, std::string program,
                  const image::Target& target = {});

    void lineTaken(bool isRecord, bool cut) override;
    void recordTaken(const image::RecordReport& report) override;
    void written(std::uint16_t address, std::uint8_t data) override;
    // The download ended before its count line with `message` (its words on the screen).
    void downloadStopped(std::string message) { stopMessage_ = std::move(message); }
    // After the download: the findings of the whole run.
    void finish();

    bool clean() const { return findings_.empty(); }
    // The findings as the report shows them, one a line ("line 9: checksum ..."), the target's
    // among them; not the lines that name the target.
    std::vector<std::string> findingLines() const;
    // The download took its end record (an image has none).
    bool endRecordTaken() const { return sawEnd_; }
    // A line naming the file, the format, the offset and the bytes chosen; the findings, one a
    // line, in file order; the map of the addresses written and the total; the number of findings.
    void writeReport(pc::ByteSink& sink) const;

  private:
    // What the check knows of the record line being written.
    struct Record {
        std::uint64_t number = 0;
        bool isEnd = false;
        std::string writtenAs;    // "type 04", "S0": a type the download writes as data
        std::uint32_t start = 0;  // record address + offset, without wrapping
        std::uint32_t writes = 0;
        std::uint16_t first = 0, last = 0;
        std::uint32_t wrapped = 0;  // writes that went past FFFFH to 0000H on
    };
    // Records in a row whose type the download writes as data.
    struct TypeRun {
        std::string label;
        std::uint64_t first = 0, lines = 0;
        std::uint64_t writes = 0;
        std::uint16_t firstAddress = 0, lastAddress = 0;  // of a record alone
    };
    void add(std::uint64_t line, std::string text);
    void closeRecord();
    void closeTypeRun();
    void closeAfterEnd();
    void closeImageWrap();
    std::string unitName(std::uint64_t unit) const;
    std::string unitsNamed(std::uint64_t first, std::uint64_t last) const;

    DownloadRequest request_;
    std::string program_;
    bool image_;
    image::OverwriteMap map_;
    std::vector<image::Finding> findings_;  // by line or, for an image, the file's byte + 1
    std::uint64_t total_ = 0;               // bytes written
    // Lines and the bytes of an image are counted in 64 bits: an image may hold 4 GiB or more.
    std::uint64_t lineNumber_ = 0;
    Record record_;
    TypeRun typeRun_;
    std::uint64_t pendingStray_ = 0;  // a stray line whose follower is not known yet
    std::uint64_t strayPair_ = 0;     // the first of two stray lines in a row
    bool lineCut_ = false;            // the line just taken was longer than 255 characters
    bool sawEnd_ = false;
    std::uint64_t endLine_ = 0, afterEnd_ = 0, firstAfterEnd_ = 0, lastAfterEnd_ = 0;
    std::uint16_t previousAddress_ = 0;
    std::uint64_t imageWrapUnit_ = 0, imageWrapped_ = 0;
    std::uint16_t imageWrapLast_ = 0;
    std::string stopMessage_;
    image::Target target_;
    std::vector<std::uint8_t> bytes_;  // what each address holds last, for the target's check
    std::vector<std::string> targetLines_;
};

}  // namespace loader
