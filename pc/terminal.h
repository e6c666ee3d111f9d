#pragma once

#include <termios.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "key_decoder.h"

namespace pc {

// A terminfo string without its padding ("$<5>", "$<2*/>"), as tputs sends it to a terminal that
// needs no delays (xon/xoff flow control, a pseudo-terminal): a delay written as text would show.
std::string withoutPadding(std::string_view text);

// The terminal a program runs on. It reads the terminfo entry at once but leaves the terminal's
// mode alone until the program first needs a key (a download runs as a background job): then it
// takes the keyboard raw (no echo, no line editing, Enter as CR, Ctrl-J as LF, the keypad in the
// form terminfo describes) without throwing away what was typed ahead. The control keys Ctrl C,
// Ctrl \ and Ctrl Z stay the terminal's. Output processing stays on, so "\n" shows as CR LF.
// Everything is undone on every way out, and before the program stops (Ctrl Z). One session at a
// time.
class TerminalSession {
  public:
    TerminalSession(int inFd, int outFd);
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // A terminfo string capability ("clear", "cup", ...) without padding, empty when the terminal
    // has none.
    std::string capability(const char* name) const;
    // The cursor-address string for a 0-based row and column.
    std::string cursorAddress(int row, int column) const;
    // False for a terminal that cannot place its cursor (TERM=dumb).
    bool addressesCursor() const;
    const std::vector<KeySequence>& keyTable() const { return keys_; }
    // Rows and columns of the terminal now (0, 0 when unknown).
    void size(int& rowCount, int& columnCount) const;

    // True while the keyboard is raw. It is not any more after a stop (Ctrl Z) or releaseKeyboard.
    bool keyboardTaken() const;
    // Takes the keyboard raw and returns how many bytes were already waiting in the input queue:
    // they were typed while the terminal was in line mode.
    std::size_t takeKeyboard();
    // Gives the terminal back in the state the program found it (for a program started from here,
    // and at the end).
    void releaseKeyboard();

  private:
    int inFd_;
    int outFd_;
    termios saved_{};
    bool haveSaved_ = false;
    std::vector<KeySequence> keys_;
};

}  // namespace pc
