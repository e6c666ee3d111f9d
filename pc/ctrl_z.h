#pragma once

#include <csignal>

namespace pc {

// Ctrl Z (SIGTSTP): the terminal is given back as the program found it, the program stops as the
// default action would, and after SIGCONT the handler is armed again. Taking the terminal back
// and redrawing are left to the console, outside the handler.
void installCtrlZHandler();

// Gives the terminal back from inside a signal handler (Ctrl Z, a crash), with async-signal-safe
// calls only; nothing when no terminal session has set its restore step.
void giveTerminalBackInHandler();

// The restore step giveTerminalBackInHandler calls: gives the terminal back as the program found
// it, with async-signal-safe calls only. Set by TerminalSession; null for none.
using EmergencyRestore = void (*)();
void setEmergencyRestore(EmergencyRestore restore);

// Holds Ctrl Z back for its lifetime (a write cycle that leaves a strobe or a latch level on the
// port until it ends, a change of the terminal's mode): a stop asked for meanwhile takes effect
// when it ends.
class StopHeldBack {
  public:
    StopHeldBack();
    ~StopHeldBack();
    StopHeldBack(const StopHeldBack&) = delete;
    StopHeldBack& operator=(const StopHeldBack&) = delete;

  private:
    sigset_t previous_;
};

}  // namespace pc
