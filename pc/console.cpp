#include "console.h"

#include <unistd.h>

#include <vector>

namespace pc {
namespace {
constexpr std::size_t FlushThreshold = 64 * 1024;
}

Console::Console(ByteSource& in, ByteSink& out) : in_(in), out_(out) {}

Console::Console(ByteSource& in, ByteSink& out, TerminalSession& terminal)
    : in_(in), out_(out), terminal_(&terminal) {}

Console::~Console() {
    flush();
}

void Console::write(std::string_view text) {
    pending_.append(text);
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
        write(clear.empty() ? std::string_view("\f") : std::string_view(clear));
    } else {
        write('\f');
    }
}

std::optional<std::uint8_t> Console::readKey() {
    flush();
    if (terminal_ != nullptr) {
        std::vector<std::uint8_t> codes;
        while (keys_.empty()) {
            if (!decodeKeystroke(in_, terminal_->keyTable(), codes)) return std::nullopt;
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
        lastWasCarriageReturn_ = (b == 0x0D);
        if (b == 0x0A) {
            if (afterCr) continue;  // CR LF is one Enter
            return 0x0D;
        }
        return static_cast<std::uint8_t>(b);
    }
}

bool Console::keyWaiting() {
    if (terminal_ == nullptr) return false;
    flush();
    return !keys_.empty() || in_.byteWaiting();
}

bool Console::waitForKey(int timeoutMs) {
    if (terminal_ == nullptr || !keys_.empty()) return true;
    flush();
    return in_.waitForByte(timeoutMs);
}

StandardConsole::StandardConsole() {
    if (isatty(0) && isatty(1)) {
        terminal_ = std::make_unique<TerminalSession>(0, 1);
        console_ = std::make_unique<Console>(in_, out_, *terminal_);
    } else {
        console_ = std::make_unique<Console>(in_, out_);
    }
}

}  // namespace pc
