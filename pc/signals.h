#pragma once

#include <csignal>

namespace pc {

// Every signal whose default action ends the program (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1,
// ...) only records that it arrived; the program acts on it in its own loops through
// throwIfSignalled, so that the terminal is restored, the board released and an unfinished output
// removed on the way out, and then ends by that signal (endRun), so that the shell stops the list,
// loop or script around it. Signals that were ignored when the program started stay ignored, and
// SIGPIPE is ignored: a closed pipe is a failed write. SIGTSTP gives the terminal back before the
// program stops; SIGCONT and SIGWINCH are noted for the console, which takes the terminal back and
// redraws. Crash signals restore the terminal and then end the program as the signal would.
void installSignalHandlers();

// The terminating signal that arrived first (SIGHUP included), or 0.
int pendingSignal();

// Fills `set` with the signals that end the program (those throwIfSignalled acts on).
void terminatingSignals(sigset_t& set);

// Throws ProgramExit with status 128 + signal number when a terminating signal arrived.
void throwIfSignalled();

// A read found the terminal hung up, perhaps before its SIGHUP arrived: the program ends as after
// SIGHUP, unless SIGHUP was ignored when it started.
void noteHangUp();

// The program's last step, after its clean-up: from here on every terminating signal acts by its
// default action, and one that arrived earlier is raised again, so that the program dies of it.
// Returns `status` when none arrived.
int endRun(int status);

// True when the program was continued (SIGCONT) since the last call.
bool takeContinued();

// True when the terminal changed its size (SIGWINCH) since the last call.
bool takeResized();

}  // namespace pc
