#pragma once

namespace pc {

// Ctrl Z (SIGTSTP): the terminal is given back as the program found it, the program stops as the
// default action would, and after SIGCONT the handler is armed again. Taking the terminal back
// and redrawing are left to the console, outside the handler.
void installCtrlZHandler();

// Gives the terminal back from inside a signal handler (Ctrl Z, a crash), with async-signal-safe
// calls only; nothing when no terminal session has set its restore step.
void giveTerminalBackInHandler();

}  // namespace pc
