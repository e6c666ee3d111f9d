#pragma once

#include <termios.h>

#include <string>
#include <vector>

#include "key_decoder.h"

namespace pc {

// The terminal while a program runs on it: raw keyboard (no echo, no line editing, Enter as CR,
// Ctrl-J as LF), keypad keys in the form the terminfo entry describes, and everything undone on
// every way out. Output processing stays on, so "\n" shows as CR LF. One session at a time.
class TerminalSession {
  public:
    TerminalSession(int inFd, int outFd);
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // A terminfo string capability ("clear", "cup", ...), empty when the terminal has none.
    std::string capability(const char* name) const;
    // The cursor-address string for a 0-based row and column.
    std::string cursorAddress(int row, int column) const;
    const std::vector<KeySequence>& keyTable() const { return keys_; }
    // Rows and columns of the terminal now (0, 0 when unknown).
    void size(int& rowCount, int& columnCount) const;

    // Hands the terminal back in the state the program found it (for a program started from here),
    // and takes it again afterwards.
    void suspend();
    void resume();

  private:
    void enterRaw();
    int inFd_;
    int outFd_;
    termios saved_{};
    bool haveSaved_ = false;
    std::vector<KeySequence> keys_;
};

}  // namespace pc
