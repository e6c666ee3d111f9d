#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "byte_io.h"
#include "key_codes.h"

namespace pc {

struct KeySequence {
    std::string bytes;  // what the terminal sends, starting with ESC
    std::uint8_t scanCode;
    // False for a key the PC reads as one plain code, scanCode itself (the keypad's Enter).
    bool extended = true;
};

// The sequences that xterm, the Linux console, screen, tmux and rxvt send for the cursor keys (in
// both cursor-key modes), Home, End, Insert, Delete, PgUp, PgDn and F1-F12. A terminal sends the
// normal-mode cursor keys until a program switches it to keypad-transmit mode, and after it hands
// the terminal on, so both are known whatever mode the terminal is in.
const std::vector<KeySequence>& commonKeySequences();

// How long to wait after ESC for the rest of a sequence before taking ESC as a key of its own.
inline constexpr int EscapeWaitMs = 30;

// Turns what a terminal sends into PC key codes, one keystroke at a time.
//
// A sequence is one key only when its bytes form a known sequence (the table) or a well-formed
// one (CSI: ESC [, parameter bytes, intermediate bytes and a final byte; SS3: ESC O and one final
// byte). Otherwise ESC is a key of its own and the bytes after it are keys as typed, so a
// typed-ahead ESC never swallows the key after it. Only a lone ESC at the end of what has arrived
// waits (EscapeWaitMs) for more; once a sequence has begun, its next byte decides.
class KeyDecoder {
  public:
    explicit KeyDecoder(std::vector<KeySequence> table) : table_(std::move(table)) {}

    // Reads one keystroke from `source`: one code, 00H and a scan code for a known sequence, or
    // nothing for a complete sequence the PC keyboard has no code for (dropped whole, so none of
    // its characters arrive as keys). The terminal's Backspace (7FH or 08H) becomes 08H. Returns
    // false at the end of input.
    bool next(ByteSource& source, std::vector<std::uint8_t>& codes);
    // True while bytes already read wait to be decoded (those after an ESC that was a key).
    bool holdsBytes() const { return heldNext_ < held_.size(); }
    // The bytes of the last keystroke when it was a complete sequence the table does not know
    // (a cursor position report is one); empty otherwise.
    const std::string& lastUnknownSequence() const { return unknown_; }

  private:
    int nextByte(ByteSource& source, int timeoutMs);
    void holdBack(const std::string& bytes);

    std::vector<KeySequence> table_;
    std::string held_;
    std::size_t heldNext_ = 0;
    std::string unknown_;
};

}  // namespace pc
