#include "console.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "key_codes.h"
#include "signals.h"

namespace pc {
namespace {
constexpr std::size_t FlushThreshold = 64 * 1024;

// How often a key wait looks at what the signal handlers noted, should a signal arrive just
// before the wait begins.
constexpr int EventCheckMs = 250;

// How long a terminal may take to say where its cursor is: long enough for a slow link, short
// enough not to be noticed when it never answers.
constexpr auto CursorReportWait = std::chrono::milliseconds(300);

// "ESC [ row ; column R", 1-based, as 0-based row and column.
std::optional<std::pair<int, int>> cursorReport(const std::string& sequence) {
    if (sequence.size() < 6 || sequence.compare(0, 2, "\x1b[") != 0 || sequence.back() != 'R')
        return std::nullopt;
    int numbers[2] = {0, 0};
    int which = 0;
    bool digits = false;
    for (std::size_t i = 2; i + 1 < sequence.size(); ++i) {
        char c = sequence[i];
        if (c == ';' && which == 0 && digits) {
            which = 1;
            digits = false;
            continue;
        }
        if (c < '0' || c > '9' || numbers[which] > 99999) return std::nullopt;
        numbers[which] = numbers[which] * 10 + (c - '0');
        digits = true;
    }
    if (which != 1 || !digits || numbers[0] < 1 || numbers[1] < 1) return std::nullopt;
    return std::make_pair(numbers[0] - 1, numbers[1] - 1);
}

// A redraw writes again at most this many lines: what a 25-line screen still shows.
constexpr int KeptLines = 25;
constexpr std::size_t KeptBytesBeforeTrim = 16 * 1024;
}  // namespace

Console::Console(ByteSource& in, ByteSink& out) : in_(in), out_(out), decoder_({}) {}

Console::Console(ByteSource& in, ByteSink& out, TerminalSession& terminal)
    : in_(in), out_(out), terminal_(&terminal), decoder_(terminal.keyTable()) {}

Console::~Console() {
    flush();
}

void Console::write(std::string_view text) {
    pending_.append(text);
    if (terminal_ != nullptr && !keeper_) keepForRedraw(text);
    if (pending_.size() >= FlushThreshold) flush();
}

void Console::flush() {
    if (pending_.empty()) return;
    out_.writeBytes(pending_);
    pending_.clear();
}

void Console::clearScreen() {
    if (terminal_ != nullptr) {
        std::string clear = terminal_->capability("clear");
        pending_.append(clear.empty() ? std::string_view("\f") : std::string_view(clear));
        sinceClear_.clear();
    } else {
        write('\f');
    }
}

void Console::setScreenKeeper(std::function<void(ScreenEvent)> keeper) {
    keeper_ = std::move(keeper);
    sinceClear_.clear();
}

void Console::keepForRedraw(std::string_view text) {
    sinceClear_.append(text);
    if (sinceClear_.size() < KeptBytesBeforeTrim) return;
    int lines = 0;
    for (std::size_t i = sinceClear_.size(); i-- > 0;) {
        if (sinceClear_[i] == '\n' && ++lines == KeptLines) {
            sinceClear_.erase(0, i + 1);
            return;
        }
    }
    // Long lines of progress marks and backspaces: their tail is all a screen could show.
    sinceClear_.erase(0, sinceClear_.size() - KeptBytesBeforeTrim / 2);
}

void Console::redrawFromLog() {
    std::string clear = terminal_->capability("clear");
    pending_.append(clear.empty() ? std::string_view("\f") : std::string_view(clear));
    std::string again = sinceClear_;
    again.erase(std::remove(again.begin(), again.end(), '\a'), again.end());
    pending_.append(again);
}

void Console::prepareKeyboard() {
    if (!terminal_->keyboardTaken()) in_.typedInLineMode(terminal_->takeKeyboard());
}

void Console::handleScreenEvents() {
    bool continued = takeContinued();
    bool resized = takeResized();
    if (continued) {
        if (keeper_)
            keeper_(ScreenEvent::Continued);
        else
            redrawFromLog();
    } else if (resized && keeper_) {
        keeper_(ScreenEvent::Resized);
    }
}

void Console::waitForTerminalInput() {
    for (;;) {
        prepareKeyboard();
        handleScreenEvents();
        flush();
        if (in_.waitForByte(EventCheckMs)) return;
        throwIfSignalled();
    }
}

// One keystroke of the terminal, waiting for it; false at the end of input.
bool Console::readKeystroke(std::vector<std::uint8_t>& codes) {
    if (!decoder_.holdsBytes()) waitForTerminalInput();
    return decoder_.next(in_, codes);
}

std::optional<std::uint8_t> Console::readKey() {
    flush();
    if (terminal_ != nullptr) {
        std::vector<std::uint8_t> codes;
        while (keys_.empty()) {
            if (!readKeystroke(codes)) return std::nullopt;
            keys_.insert(keys_.end(), codes.begin(), codes.end());
        }
        std::uint8_t key = keys_.front();
        keys_.pop_front();
        return key;
    }
    for (;;) {
        int b = in_.readByte(-1);
        if (b < 0) return std::nullopt;
        bool afterCr = lastWasCarriageReturn_;
        lastWasCarriageReturn_ = (b == key::Enter);
        if (b == key::CtrlJ) {
            if (afterCr) continue;  // CR LF is one Enter
            return key::Enter;
        }
        return static_cast<std::uint8_t>(b);
    }
}

bool Console::readKeyPress() {
    if (terminal_ != nullptr && keys_.empty()) {
        flush();
        std::vector<std::uint8_t> codes;
        return readKeystroke(codes);  // its codes, if any, are this one press
    }
    std::optional<std::uint8_t> key = readKey();
    if (!key) return false;
    if (*key == key::Extended) readKey();  // the scan code belongs to the same press
    return true;
}

bool Console::keyWaiting() {
    if (terminal_ == nullptr) return false;
    prepareKeyboard();
    handleScreenEvents();
    flush();
    return !keys_.empty() || decoder_.holdsBytes() || in_.byteWaiting();
}

bool Console::waitForPageTurn() {
    if (outputUnseen_) {
        flush();
        return true;
    }
    return readKeyPress();
}

std::optional<std::pair<int, int>> Console::askCursorPosition() {
    if (terminal_ == nullptr) return std::nullopt;
    std::string ask = terminal_->capability("u7");
    if (ask.empty()) return std::nullopt;
    prepareKeyboard();
    pending_.append(ask);
    flush();
    const auto deadline = std::chrono::steady_clock::now() + CursorReportWait;
    std::vector<std::uint8_t> codes;
    for (;;) {
        if (!decoder_.holdsBytes()) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return std::nullopt;
            if (!in_.waitForByte(static_cast<int>(left.count()))) continue;  // or a signal
        }
        if (!decoder_.next(in_, codes)) return std::nullopt;
        if (auto place = cursorReport(decoder_.lastUnknownSequence())) return place;
        keys_.insert(keys_.end(), codes.begin(), codes.end());
    }
}

StandardConsole::StandardConsole() {
    if (isatty(0) && isatty(1)) {
        terminal_ = std::make_unique<TerminalSession>(0, 1);
        console_ = std::make_unique<Console>(in_, out_, *terminal_);
    } else {
        console_ = std::make_unique<Console>(in_, out_);
        if (isatty(0)) console_->setOutputUnseen();
    }
}

}  // namespace pc
