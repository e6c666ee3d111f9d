#include "key_decoder.h"

namespace pc {
namespace {

bool isFinalByte(int b) {
    return b >= 0x40 && b <= 0x7E;
}

enum class Match { None, Prefix, Exact };

Match matchSequence(const std::string& seq, const std::vector<KeySequence>& table,
                    std::uint8_t& scanCode, bool& extended) {
    Match best = Match::None;
    for (const auto& entry : table) {
        if (entry.bytes == seq) {
            scanCode = entry.scanCode;
            extended = entry.extended;
            return Match::Exact;
        }
        if (entry.bytes.size() > seq.size() && entry.bytes.compare(0, seq.size(), seq) == 0)
            best = Match::Prefix;
    }
    return best;
}

// Reads what is left of an unknown control sequence (CSI ... final, SS3 x) so that none of it
// reaches the program as typed characters.
void skipRestOfSequence(ByteSource& source, const std::string& seq) {
    if (seq.size() < 2) return;
    if (seq[1] == 'O') {
        if (seq.size() < 3) source.readByte(EscapeWaitMs);
        return;
    }
    if (seq[1] != '[') return;
    if (seq.size() >= 3 && isFinalByte(static_cast<unsigned char>(seq.back()))) return;
    for (;;) {
        int b = source.readByte(EscapeWaitMs);
        if (b < 0 || isFinalByte(b)) return;
    }
}

}  // namespace

bool decodeKeystroke(ByteSource& source, const std::vector<KeySequence>& table,
                     std::vector<std::uint8_t>& codes) {
    codes.clear();
    int b = source.readByte(-1);
    if (b == ByteSource::EndOfInput) return false;
    if (b == ByteSource::Timeout) return true;
    if (b == 0x7F || b == 0x08) {
        codes.push_back(0x08);
        return true;
    }
    if (b == 0x00) return true;  // a raw NUL would pose as the first half of an extended key
    if (b != 0x1B) {
        codes.push_back(static_cast<std::uint8_t>(b));
        return true;
    }
    std::string seq(1, '\x1b');
    for (;;) {
        int c = source.readByte(EscapeWaitMs);
        if (c == ByteSource::EndOfInput && seq.size() == 1) {
            codes.push_back(0x1B);
            return true;
        }
        if (c < 0) {
            if (seq.size() == 1) codes.push_back(0x1B);
            return true;  // a lone ESC, or a cut-off sequence that is dropped
        }
        seq.push_back(static_cast<char>(c));
        std::uint8_t scanCode = 0;
        bool extended = true;
        switch (matchSequence(seq, table, scanCode, extended)) {
            case Match::Exact:
                if (extended) codes.push_back(0x00);
                codes.push_back(scanCode);
                return true;
            case Match::Prefix:
                continue;
            case Match::None:
                skipRestOfSequence(source, seq);
                return true;
        }
    }
}

}  // namespace pc
