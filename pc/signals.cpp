#include "signals.h"

#include <csignal>
#include <initializer_list>

#include "program_exit.h"

namespace pc {
namespace {

volatile std::sig_atomic_t receivedSignal = 0;
EmergencyRestore emergencyRestore = nullptr;

void onTermination(int signal) {
    if (receivedSignal == 0) receivedSignal = signal;
}

void onResize(int) {}

void onCrash(int signal) {
    if (emergencyRestore != nullptr) emergencyRestore();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace

void installSignalHandlers() {
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = onTermination;
    action.sa_flags = 0;  // no SA_RESTART: a blocked read returns so the loop sees the signal
    for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaction(s, &action, nullptr);

    // A reader that went away (a closed pipe) must not end a program in the middle of its work;
    // the failed write is seen where it matters.
    std::signal(SIGPIPE, SIG_IGN);

    struct sigaction crash {};
    sigemptyset(&crash.sa_mask);
    crash.sa_handler = onCrash;
    crash.sa_flags = SA_RESETHAND;
    for (int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigaction(s, &crash, nullptr);
}

int pendingSignal() {
    return receivedSignal;
}

void throwIfSignalled() {
    if (receivedSignal != 0) throw ProgramExit{128 + receivedSignal};
}

ResizeWatch::ResizeWatch() {
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = onResize;
    action.sa_flags = 0;  // no SA_RESTART: the wait for a key returns
    sigaction(SIGWINCH, &action, &previous_);
}

ResizeWatch::~ResizeWatch() {
    sigaction(SIGWINCH, &previous_, nullptr);
}

void setEmergencyRestore(EmergencyRestore restore) {
    emergencyRestore = restore;
}

}  // namespace pc
