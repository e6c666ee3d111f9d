#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "image/record_report.h"

namespace hexconv {

constexpr std::size_t BankSize = 65536;
constexpr std::size_t WorkBufferSize = 2 * BankSize;

enum class Bank { Low = 0, High = 1 };

// Told of every record a decoder takes, as it takes it, then of every run of bytes a record
// stores: `count` bytes from `address` on (32 bits, no wrap).
class StoreWatch : public image::RecordWatch {
  public:
    virtual void stored(Bank bank, std::uint32_t address, std::size_t count) = 0;
};

// What the decoders leave for the driver besides the bank contents.
struct BankState {
    // Per bank; 32 bits without wrapping, so a record running past FFFFH shows here.
    std::array<std::uint32_t, 2> highestAddress{0, 0};
    Bank currentBank = Bank::Low;
    bool highBankUsed = false;
    StoreWatch* watch = nullptr;  // the check's; null in a plain conversion

    std::uint32_t& highestOf(Bank bank) { return highestAddress[static_cast<std::size_t>(bank)]; }
    // A decoder tells the check, if any, how it took a record.
    void tell(const image::RecordReport& report) const {
        if (watch != nullptr) watch->recordTaken(report);
    }
};

// The two 64 KiB banks, taken from the system in one block apart from the heap (an anonymous
// mapping), so that a failure to get them is the system's answer and not an exception.
class WorkBuffer {
  public:
    static std::unique_ptr<WorkBuffer> obtain();  // nullptr when the system refuses
    ~WorkBuffer();
    WorkBuffer(const WorkBuffer&) = delete;
    WorkBuffer& operator=(const WorkBuffer&) = delete;

    std::uint8_t* bank(Bank which) { return base_ + static_cast<std::size_t>(which) * BankSize; }
    const std::uint8_t* bank(Bank which) const {
        return base_ + static_cast<std::size_t>(which) * BankSize;
    }
    // Sets every byte of both banks to `value`: what addresses that no record sets hold.
    void fill(std::uint8_t value);
    void clear() { fill(0x00); }

  private:
    explicit WorkBuffer(std::uint8_t* base) : base_(base) {}
    std::uint8_t* base_;
};

}  // namespace hexconv
