#include "terminal.h"

#include <curses.h>
#include <sys/ioctl.h>
#include <term.h>
#include <unistd.h>

#include <cctype>
#include <csignal>
#include <cstring>

#include "ctrl_z.h"
#include "key_codes.h"
#include "signals.h"

namespace pc {
namespace {

// Kept outside the session object so that the stop and crash handlers can give the terminal back
// with async-signal-safe calls only.
termios emergencyTermios;
int emergencyFd = -1;
char emergencyKeypadOff[64];
std::size_t emergencyKeypadOffLength = 0;
volatile std::sig_atomic_t keyboardRaw = 0;

// Called inside the stop handler too, where the shell may already have taken the terminal back
// from the stopped job (under make or a script the program is not alone in its job): a terminal
// call from the background would raise SIGTTOU and stop the program inside its handler, so SIGTTOU
// is held off, and the modes are set only while the terminal is still the program's, never over
// the shell's.
void restoreFromSignal() {
    if (emergencyFd < 0 || keyboardRaw == 0) return;
    sigset_t holdOff;
    sigset_t previous;
    sigemptyset(&holdOff);
    sigaddset(&holdOff, SIGTTOU);
    sigprocmask(SIG_BLOCK, &holdOff, &previous);
    if (emergencyKeypadOffLength > 0)
        (void)!::write(emergencyFd, emergencyKeypadOff, emergencyKeypadOffLength);
    if (tcgetpgrp(emergencyFd) == getpgrp()) tcsetattr(emergencyFd, TCSANOW, &emergencyTermios);
    keyboardRaw = 0;
    sigprocmask(SIG_SETMASK, &previous, nullptr);
}

std::string terminfoString(const char* name) {
    char* value = tigetstr(const_cast<char*>(name));
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
    return value;
}

void writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace

std::string withoutPadding(std::string_view text) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        // "$<" with a number and a closing ">" is a delay; anything else is text.
        const bool delay =
            text.compare(i, 2, "$<") == 0 && i + 2 < text.size() &&
            (std::isdigit(static_cast<unsigned char>(text[i + 2])) != 0 || text[i + 2] == '.') &&
            text.find('>', i + 2) != std::string_view::npos;
        if (!delay) {
            out.push_back(text[i++]);
            continue;
        }
        i = text.find('>', i + 2) + 1;
    }
    return out;
}

TerminalSession::TerminalSession(int inFd, int outFd) : inFd_(inFd), outFd_(outFd) {
    int error = 0;
    if (setupterm(nullptr, outFd_, &error) != OK)
        setupterm(const_cast<char*>("ansi"), outFd_, &error);

    const std::pair<const char*, std::uint8_t> names[] = {
        {"kcuu1", scan::Up},     {"kcud1", scan::Down},   {"kcub1", scan::Left},
        {"kcuf1", scan::Right},  {"khome", scan::Home},   {"kend", scan::End},
        {"kpp", scan::PageUp},   {"knp", scan::PageDown}, {"kich1", scan::Insert},
        {"kdch1", scan::Delete}, {"kf1", 0x3B},           {"kf2", 0x3C},
        {"kf3", 0x3D},           {"kf4", 0x3E},           {"kf5", 0x3F},
        {"kf6", 0x40},           {"kf7", 0x41},           {"kf8", 0x42},
        {"kf9", 0x43},           {"kf10", 0x44},          {"kf11", scan::F11},
        {"kf12", scan::F12}};
    for (const auto& [name, code] : names) {
        std::string bytes = terminfoString(name);
        if (bytes.size() > 1 && bytes[0] == '\x1b') keys_.push_back({bytes, code});
    }
    // Keypad transmit mode (smkx) makes the keypad's Enter send kent; on the PC it is Enter.
    std::string keypadEnter = terminfoString("kent");
    if (keypadEnter.size() > 1 && keypadEnter[0] == '\x1b')
        keys_.push_back({keypadEnter, key::Enter, false});
    // The entry describes the keys in one mode only; the common forms of both follow it (the
    // entry's own come first where the two disagree).
    const std::vector<KeySequence>& common = commonKeySequences();
    keys_.insert(keys_.end(), common.begin(), common.end());

    std::string keypadOff = capability("rmkx");
    if (keypadOff.size() < sizeof emergencyKeypadOff) {
        std::memcpy(emergencyKeypadOff, keypadOff.data(), keypadOff.size());
        emergencyKeypadOffLength = keypadOff.size();
    }
}

TerminalSession::~TerminalSession() {
    releaseKeyboard();
    setEmergencyRestore(nullptr);
    emergencyFd = -1;
}

bool TerminalSession::keyboardTaken() const {
    return keyboardRaw != 0;
}

std::size_t TerminalSession::takeKeyboard() {
    if (keyboardRaw != 0) return 0;
    // A stop in between would find the mode and its mark apart.
    StopHeldBack stopHeldBack;
    if (!haveSaved_) {
        if (tcgetattr(inFd_, &saved_) != 0) return 0;
        haveSaved_ = true;
        emergencyTermios = saved_;
        emergencyFd = inFd_;
        setEmergencyRestore(restoreFromSignal);
    }
    termios raw = saved_;
    raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | ISTRIP | BRKINT);
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    // TCSADRAIN, not TCSAFLUSH: keys typed ahead stay in the queue, as in the PC's keyboard
    // buffer. A background job that gets here (continued by bg) is stopped by the terminal's
    // SIGTTOU until it is in the foreground again, without a loop of its own. Marked first, so
    // that a crash in between still gives the terminal back.
    keyboardRaw = 1;
    if (tcsetattr(inFd_, TCSADRAIN, &raw) != 0) {
        keyboardRaw = 0;
        return 0;
    }
    writeAll(outFd_, capability("smkx"));
    // Whatever is queued now came in while the line discipline was still cooking the input.
    int queued = 0;
    if (ioctl(inFd_, FIONREAD, &queued) != 0 || queued < 0) queued = 0;
    return static_cast<std::size_t>(queued);
}

void TerminalSession::releaseKeyboard() {
    if (keyboardRaw == 0) return;
    // A stop in between would find the mode and its mark apart.
    StopHeldBack stopHeldBack;
    writeAll(outFd_, capability("rmkx"));
    tcsetattr(inFd_, TCSADRAIN, &saved_);
    keyboardRaw = 0;
}

std::string TerminalSession::capability(const char* name) const {
    return withoutPadding(terminfoString(name));
}

std::string TerminalSession::cursorAddress(int row, int column) const {
    std::string cup = capability("cup");
    if (cup.empty()) return {};
    const char* text = tparm(cup.c_str(), row, column, 0, 0, 0, 0, 0, 0, 0);
    return text != nullptr ? std::string(text) : std::string();
}

bool TerminalSession::addressesCursor() const {
    return !capability("cup").empty();
}

void TerminalSession::size(int& rowCount, int& columnCount) const {
    winsize ws{};
    if (ioctl(outFd_, TIOCGWINSZ, &ws) == 0) {
        rowCount = ws.ws_row;
        columnCount = ws.ws_col;
    } else {
        rowCount = columnCount = 0;
    }
}

}  // namespace pc
