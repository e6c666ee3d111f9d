#pragma once

namespace pc {

// SIGINT, SIGTERM and SIGHUP only record that they arrived (reads return early, as no handler
// restarts them); the program acts on it in its own loop through throwIfSignalled. Crash signals
// restore the terminal and then end the program as the signal would.
void installSignalHandlers();

// The termination signal that arrived, or 0.
int pendingSignal();

// Throws ProgramExit with status 128 + signal number when a termination signal arrived.
void throwIfSignalled();

// Called from a crash handler: undoes what the terminal session changed. Set by TerminalSession.
using EmergencyRestore = void (*)();
void setEmergencyRestore(EmergencyRestore restore);

}  // namespace pc
