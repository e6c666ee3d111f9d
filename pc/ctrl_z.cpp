/*
 * Handles Ctrl Z: the handler gives the terminal back through the restore pointer, stops the
 * process the default way, and re-arms itself once continued. StopHeldBack blocks SIGTSTP for a
 * scope and then restores the mask it found.
 */
#include "ctrl_z.h"

#include <cerrno>
#include <csignal>

namespace pc {
namespace {

// Set by the terminal session, read by the handlers.
EmergencyRestore emergencyRestore = nullptr;

void onStop(int) {
    // Restored before returning, since the calls below may change errno under the interrupted
    // code.
    int savedErrno = errno;
    giveTerminalBackInHandler();
    struct sigaction stop {};
    sigemptyset(&stop.sa_mask);
    stop.sa_handler = SIG_DFL;
    sigaction(SIGTSTP, &stop, nullptr);
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGTSTP);
    // A handler runs with its own signal blocked, so without this the raised stop would stay
    // pending until the handler returned.
    sigprocmask(SIG_UNBLOCK, &blocked, nullptr);
    raise(SIGTSTP);
    // Reached only after SIGCONT.
    installCtrlZHandler();
    errno = savedErrno;
}

}  // namespace

void installCtrlZHandler() {
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = onStop;
    action.sa_flags = SA_RESTART;
    sigaction(SIGTSTP, &action, nullptr);
}

StopHeldBack::StopHeldBack() {
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    // Keeping the earlier mask lets nested holds end without unblocking too early.
    sigprocmask(SIG_BLOCK, &stop, &previous_);
}

StopHeldBack::~StopHeldBack() {
    sigprocmask(SIG_SETMASK, &previous_, nullptr);
}

void giveTerminalBackInHandler() {
    if (emergencyRestore != nullptr) emergencyRestore();
}

void setEmergencyRestore(EmergencyRestore restore) {
    emergencyRestore = restore;
}

}  // namespace pc
