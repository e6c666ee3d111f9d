#include "key_decoder.h"

#include <string_view>

namespace pc {
namespace {

bool isParameterByte(int b) {
    return b >= 0x30 && b <= 0x3F;
}

bool isIntermediateByte(int b) {
    return b >= 0x20 && b <= 0x2F;
}

bool isFinalByte(int b) {
    return b >= 0x40 && b <= 0x7E;
}

enum class Form { Incomplete, Complete, Broken };

// How far the bytes after an ESC form a control sequence.
Form sequenceForm(const std::string& seq) {
    if (seq.size() < 2) return Form::Incomplete;
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(seq[i]); };
    if (seq[1] == 'O') {
        if (seq.size() == 2) return Form::Incomplete;
        return seq.size() == 3 && isFinalByte(at(2)) ? Form::Complete : Form::Broken;
    }
    if (seq[1] != '[') return Form::Broken;
    std::size_t i = 2;
    while (i < seq.size() && isParameterByte(at(i))) ++i;
    while (i < seq.size() && isIntermediateByte(at(i))) ++i;
    if (i == seq.size()) return Form::Incomplete;
    return i + 1 == seq.size() && isFinalByte(at(i)) ? Form::Complete : Form::Broken;
}

enum class Match { None, Prefix, Exact };

Match matchSequence(const std::string& seq, const std::vector<KeySequence>& table,
                    const KeySequence*& found) {
    Match best = Match::None;
    for (const auto& entry : table) {
        if (entry.bytes == seq) {
            found = &entry;
            return Match::Exact;
        }
        if (entry.bytes.size() > seq.size() && entry.bytes.compare(0, seq.size(), seq) == 0)
            best = Match::Prefix;
    }
    return best;
}

}  // namespace

const std::vector<KeySequence>& commonKeySequences() {
    static const std::vector<KeySequence> table = [] {
        std::vector<KeySequence> keys;
        // Cursor keys, Home and End in normal mode (CSI) and application mode (SS3).
        const std::pair<char, std::uint8_t> cursor[] = {{'A', scan::Up},    {'B', scan::Down},
                                                        {'C', scan::Right}, {'D', scan::Left},
                                                        {'H', scan::Home},  {'F', scan::End}};
        for (const auto& [final, code] : cursor) {
            keys.push_back({std::string("\x1b[") + final, code});
            keys.push_back({std::string("\x1bO") + final, code});
        }
        // The editing keys of the VT220 style (xterm, Linux console, screen, tmux; 7 and 8 rxvt).
        const std::pair<const char*, std::uint8_t> tilde[] = {
            {"1", scan::Home},
            {"7", scan::Home},
            {"4", scan::End},
            {"8", scan::End},
            {"2", scan::Insert},
            {"3", scan::Delete},
            {"5", scan::PageUp},
            {"6", scan::PageDown},
            // F1-F5 of rxvt and older xterms, F5-F12 of all.
            {"11", scan::F1},
            {"12", 0x3C},
            {"13", 0x3D},
            {"14", 0x3E},
            {"15", 0x3F},
            {"17", 0x40},
            {"18", 0x41},
            {"19", 0x42},
            {"20", 0x43},
            {"21", scan::F10},
            {"23", scan::F11},
            {"24", scan::F12}};
        for (const auto& [number, code] : tilde) {
            keys.push_back({std::string("\x1b[") + number + "~", code});
            // rxvt's shifted editing keys end in "$", which a control sequence reads as an
            // intermediate byte: known, they cannot take the next key with them. Shifted, the PC's
            // editing keys send their plain codes.
            if (std::string_view("235678").find(number[0]) != std::string_view::npos &&
                number[1] == '\0')
                keys.push_back({std::string("\x1b[") + number + "$", code});
        }
        // F1-F4 of xterm, screen and tmux.
        for (char c = 'P'; c <= 'S'; ++c)
            keys.push_back(
                {std::string("\x1bO") + c, static_cast<std::uint8_t>(scan::F1 + c - 'P')});
        // F1-F5 of the Linux console.
        for (char c = 'A'; c <= 'E'; ++c)
            keys.push_back(
                {std::string("\x1b[[") + c, static_cast<std::uint8_t>(scan::F1 + c - 'A')});
        // The keypad's Enter in keypad-transmit mode: on the PC it is Enter.
        keys.push_back({"\x1bOM", key::Enter, false});
        return keys;
    }();
    return table;
}

int KeyDecoder::nextByte(ByteSource& source, int timeoutMs) {
    if (heldNext_ < held_.size()) return static_cast<unsigned char>(held_[heldNext_++]);
    return source.readByte(timeoutMs);
}

void KeyDecoder::holdBack(const std::string& bytes) {
    held_.erase(0, heldNext_);
    heldNext_ = 0;
    held_.insert(0, bytes);
}

bool KeyDecoder::next(ByteSource& source, std::vector<std::uint8_t>& codes) {
    codes.clear();
    unknown_.clear();
    int b = nextByte(source, -1);
    if (b == ByteSource::EndOfInput) return false;
    if (b == ByteSource::Timeout) return true;
    if (b == 0x7F || b == key::Backspace) {
        codes.push_back(key::Backspace);
        return true;
    }
    if (b == key::Extended)
        return true;  // a raw NUL would pose as the first half of an extended key
    if (b != key::Escape) {
        codes.push_back(static_cast<std::uint8_t>(b));
        return true;
    }
    std::string seq(1, '\x1b');
    for (;;) {
        // Only the first byte after ESC is waited for: a sequence once begun is sent whole.
        int c = nextByte(source, seq.size() == 1 ? EscapeWaitMs : -1);
        if (c < 0) break;
        seq.push_back(static_cast<char>(c));
        const KeySequence* found = nullptr;
        Match match = matchSequence(seq, table_, found);
        if (match == Match::Exact) {
            if (found->extended) codes.push_back(key::Extended);
            codes.push_back(found->scanCode);
            return true;
        }
        Form form = sequenceForm(seq);
        if (match == Match::Prefix || form == Form::Incomplete) continue;
        if (form == Form::Complete) {
            unknown_ = seq;
            return true;
        }
        // A known prefix that turned out no key (ESC [ [ x): what was well-formed before the last
        // byte is one unknown key.
        seq.pop_back();
        if (sequenceForm(seq) == Form::Complete) {
            holdBack(std::string(1, static_cast<char>(c)));
            unknown_ = seq;
            return true;
        }
        seq.push_back(static_cast<char>(c));
        break;
    }
    // Not a sequence: ESC is a key, and what came after it is typed keys.
    holdBack(seq.substr(1));
    codes.push_back(key::Escape);
    return true;
}

}  // namespace pc
