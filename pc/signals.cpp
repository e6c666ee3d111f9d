#include "signals.h"

#include <csignal>
#include <initializer_list>

#include "ctrl_z.h"
#include "program_exit.h"

namespace pc {
namespace {

volatile std::sig_atomic_t receivedSignal = 0;
volatile std::sig_atomic_t continuedArrived = 0;
volatile std::sig_atomic_t resizeArrived = 0;

constexpr int TerminatingSignals[] = {SIGINT,  SIGTERM, SIGHUP,    SIGQUIT,  SIGUSR1,
                                      SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF,  SIGIO,
                                      SIGPWR,  SIGXCPU, SIGXFSZ,   SIGSTKFLT};

void onTermination(int signal) {
    if (receivedSignal == 0) receivedSignal = signal;
}

void onContinue(int) {
    continuedArrived = 1;
}

void onResize(int) {
    resizeArrived = 1;
}

void onCrash(int signal) {
    giveTerminalBackInHandler();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Installs the handler unless the signal was ignored when the program started (nohup, a
// background job of a shell without job control): an ignored signal stays ignored.
void handleUnlessIgnored(int signal, void (*handler)(int), int flags) {
    struct sigaction previous {};
    sigaction(signal, nullptr, &previous);
    if (previous.sa_handler == SIG_IGN) return;
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigaction(signal, &action, nullptr);
}

// True while the signal is one the program handles (it was not ignored when the program started).
bool handledHere(int signal) {
    struct sigaction current {};
    sigaction(signal, nullptr, &current);
    return current.sa_handler == onTermination;
}

}  // namespace

void installSignalHandlers() {
    // No SA_RESTART: a blocked read returns, so the waiting loop sees the signal at once.
    for (int s : TerminatingSignals) handleUnlessIgnored(s, onTermination, 0);
    std::signal(SIGPIPE, SIG_IGN);

    // A key wait polls, and poll returns on these whatever SA_RESTART says; file and pipe calls
    // elsewhere go on undisturbed.
    handleUnlessIgnored(SIGCONT, onContinue, SA_RESTART);
    handleUnlessIgnored(SIGWINCH, onResize, SA_RESTART);
    struct sigaction previous {};
    sigaction(SIGTSTP, nullptr, &previous);
    if (previous.sa_handler != SIG_IGN) installCtrlZHandler();

    struct sigaction crash {};
    sigemptyset(&crash.sa_mask);
    crash.sa_handler = onCrash;
    crash.sa_flags = SA_RESETHAND;
    for (int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS})
        sigaction(s, &crash, nullptr);
}

void terminatingSignals(sigset_t& set) {
    sigemptyset(&set);
    for (int s : TerminatingSignals) sigaddset(&set, s);
}

int pendingSignal() {
    return receivedSignal;
}

void throwIfSignalled() {
    if (receivedSignal != 0) throw ProgramExit{128 + receivedSignal};
}

void noteHangUp() {
    if (receivedSignal == 0 && handledHere(SIGHUP)) receivedSignal = SIGHUP;
}

int endRun(int status) {
    for (int s : TerminatingSignals)
        if (handledHere(s)) std::signal(s, SIG_DFL);
    const int signal = receivedSignal;
    if (signal == 0) return status;
    sigset_t raised;
    sigemptyset(&raised);
    sigaddset(&raised, signal);
    sigprocmask(SIG_UNBLOCK, &raised, nullptr);
    std::raise(signal);
    return 128 + signal;  // not reached: the signal's default action ends the program
}

bool takeContinued() {
    if (continuedArrived == 0) return false;
    continuedArrived = 0;
    return true;
}

bool takeResized() {
    if (resizeArrived == 0) return false;
    resizeArrived = 0;
    return true;
}

}  // namespace pc
