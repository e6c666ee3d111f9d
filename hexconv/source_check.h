#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hex_format.h"
#include "image/check_report.h"
#include "image/overwrite_map.h"
#include "image/target_check.h"
#include "pc/byte_io.h"
#include "source_lines.h"
#include "work_buffer.h"

namespace hexconv {

// Watches one decoding, line by line and store by store, and tells what the conversion does that
// the file's maker may not expect: checksums that do not match, record types stored as data or
// passed over with their data, bank switches, records that run past FFFFH, bytes stored twice,
// lines that are no records, records after the end (and data after a Tektronix termination
// record, which the conversion stores), a file without its end record, an empty result. The decoder
// itself does the reading and storing; the check only looks on, so it sees exactly what the
// conversion does.
class SourceCheck : public LineWatch, public StoreWatch {
  public:
    // With a target (--chip, --board, --cpu) the report shows it, and the output's bytes are held
    // against the chip's window and the processor's start.
    SourceCheck(HexFormat format, std::string sourceName, std::uint8_t fill,
                const image::Target& target = {})
        : format_(format), sourceName_(std::move(sourceName)), fill_(fill), target_(target) {}

    void lineRead(std::string_view piece, std::size_t lineNumber, bool continued) override;
    void recordTaken(const image::RecordReport& report) override;
    void stored(Bank bank, std::uint32_t address, std::size_t count) override;
    // The decoder's banks, whose switches the check reports.
    void watchBanks(const BankState& state) { state_ = &state; }
    // The decoder has returned; lines read from now on are not converted.
    void decodingEnded() {
        decodingEnded_ = true;
        endLine_ = line_;
    }
    // After the last line: the findings of the whole file, the banks as the decoder left them.
    void finish(const BankState& state, const WorkBuffer& buffer);

    bool clean() const { return findings_.empty(); }
    // With --chip: the lowest byte of the output that lies past the chip's end, and its line.
    const std::optional<image::BeyondChip>& beyondChip() const { return beyondChip_; }
    std::size_t findingCount() const { return findings_.size(); }
    // A line naming the source, the format and the fill; the findings, one a line; the map of
    // what is stored and the output's length; the number of findings.
    void writeReport(pc::ByteSink& sink) const;

  private:
    // Records in a row of a type stored as data (Intel) or passed over with their data (S2, S3).
    struct TypeRun {
        std::string label;  // "type 04", "S2"
        std::uint64_t first = 0, lines = 0;
        std::size_t bytes = 0;
        std::string where;  // of a record alone that is stored: "0000H-0001H of the low bank"
    };
    void add(std::uint64_t line, std::string text);
    void noteTypeRun(std::string label, std::size_t bytes, std::string where);
    void closeTypeRun();
    void closeStrayRun();
    void closeLine();
    void checkIntel(const image::RecordReport& report);
    void checkMotorola(const image::RecordReport& report);
    void checkTektronix(const image::RecordReport& report);

    HexFormat format_;
    std::string sourceName_;
    std::uint8_t fill_;
    // The two banks one after the other; no run of overwrites crosses from one to the other.
    image::OverwriteMap map_{2 * BankSize, 1, BankSize};
    std::vector<image::Finding> findings_;  // by line; 0: the whole file
    const BankState* state_ = nullptr;
    std::uint64_t line_ = 0;
    bool lineOpen_ = false;     // a line read that the decoder has told nothing of yet
    std::string storedAsData_;  // "type 04": an Intel type other than 00 whose data the line stores
    TypeRun typeRun_;
    std::uint64_t longLineReported_ = 0;
    std::uint64_t strayFirst_ = 0, strayLast_ = 0;
    bool decodingEnded_ = false;
    bool sawEnd_ = false;
    std::uint64_t endLine_ = 0;
    std::uint64_t recordsAfterEnd_ = 0, firstAfterEnd_ = 0, lastAfterEnd_ = 0;
    // Tektronix records with data after the termination record: the conversion stores them.
    std::uint64_t terminationLine_ = 0, dataAfterTermination_ = 0;
    std::uint64_t firstAfterTermination_ = 0, lastAfterTermination_ = 0;
    std::vector<std::string> mapLines_;
    image::Target target_;
    std::vector<std::string> targetLines_;
    std::optional<image::BeyondChip> beyondChip_;
};

// Runs the decoder with the check looking on, then reads the rest of the source so that records
// after the end are counted too, and closes the check.
void decodeChecked(SourceCheck& check, Decoder decode, SourceLines& lines, WorkBuffer& buffer,
                   BankState& state, pc::Console& console);

}  // namespace hexconv
