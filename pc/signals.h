#pragma once

#include <csignal>

namespace pc {

// SIGINT, SIGTERM and SIGHUP only record that they arrived (reads return early, as no handler
// restarts them); the program acts on it in its own loop through throwIfSignalled. Crash signals
// restore the terminal and then end the program as the signal would.
void installSignalHandlers();

// The termination signal that arrived, or 0.
int pendingSignal();

// Throws ProgramExit with status 128 + signal number when a termination signal arrived.
void throwIfSignalled();

// While it lives, a change of the terminal's size (SIGWINCH) interrupts a waiting poll or read,
// so that a program waiting for a key can redraw at once. The previous handling comes back at
// the end.
class ResizeWatch {
  public:
    ResizeWatch();
    ~ResizeWatch();
    ResizeWatch(const ResizeWatch&) = delete;
    ResizeWatch& operator=(const ResizeWatch&) = delete;

  private:
    struct sigaction previous_ {};
};

// Called from a crash handler: undoes what the terminal session changed. Set by TerminalSession.
using EmergencyRestore = void (*)();
void setEmergencyRestore(EmergencyRestore restore);

}  // namespace pc
