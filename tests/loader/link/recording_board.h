#pragma once

#include <array>
#include <string>
#include <vector>

#include "loader/diagnostics.h"
#include "loader/link/adapter.h"
#include "loader/link/pacer.h"
#include "loader/link/port_error.h"
#include "loader/link/port_link.h"
#include "pc/console.h"

namespace loadertest {

// A board that latches like the real one and remembers which addresses were stored, plus every
// register write in order ("C0C", "D34", ...; a refused one marked "C0C!").
class RecordingBoard : public loader::Adapter {
  public:
    RecordingBoard() { memory.fill(-1); }
    void writeData(std::uint8_t value) override {
        refuseWhenGone('D', value);
        data_ = value;
        log.push_back(event('D', value));
    }
    void writeControl(std::uint8_t value) override {
        refuseWhenGone('C', value);
        log.push_back(event('C', value));
        if (value == 0x0E) address_ = static_cast<std::uint16_t>((address_ & 0xFF00) | data_);
        if (value == 0x08)
            address_ = static_cast<std::uint16_t>((address_ & 0x00FF) | (data_ << 8));
        if (value == 0x0D) {
            memory[address_] = data_;
            ++stores;
        }
    }
    // The stored bytes from `from` on, as long as they are set.
    std::vector<int> bytesAt(std::uint16_t from, std::size_t count) const {
        std::vector<int> bytes;
        for (std::size_t i = 0; i < count; ++i) bytes.push_back(memory[(from + i) & 0xFFFF]);
        return bytes;
    }
    int releases() const {
        int n = 0;
        for (const auto& e : log) n += e == "C04";
        return n;
    }

    std::array<int, 65536> memory;  // -1 where nothing was stored
    std::vector<std::string> log;
    long stores = 0;
    // The port goes away after this many register writes, as an unplugged one does (-1: never).
    long writesBeforeLoss = -1;

  private:
    void refuseWhenGone(char kind, std::uint8_t value) {
        if (writesBeforeLoss < 0 || writes_ < writesBeforeLoss) {
            ++writes_;
            return;
        }
        log.push_back(event(kind, value) + "!");
        throw loader::portLost("the test port", "Input/output error");
    }
    long writes_ = 0;
    static std::string event(char kind, std::uint8_t value) {
        static constexpr char digits[] = "0123456789ABCDEF";
        return {kind, digits[value >> 4], digits[value & 15]};
    }
    std::uint8_t data_ = 0;
    std::uint16_t address_ = 0;
};

// Counts instead of waiting.
class CountingPacer : public loader::Pacer {
  public:
    void pauseUnits(unsigned units) override { pauses.push_back(units); }
    void waitMilliseconds(unsigned milliseconds) override { waits.push_back(milliseconds); }
    std::vector<unsigned> pauses;
    std::vector<unsigned> waits;
};

// A port link to a recording board, with a console that has no keys and holds back what it
// writes until flushed, and the loader's own messages in `errors`.
struct BoardLink {
    RecordingBoard board;
    CountingPacer pacer;
    pc::StringSource in{""};
    pc::StringSink out;
    pc::StringSink errors;
    pc::Console console{in, out};
    loader::LoaderState state;
    loader::PortLink link{board, pacer, nullptr, console, state};
    loader::Diagnostics diagnostics{console, errors, "vload2"};
};

}  // namespace loadertest
