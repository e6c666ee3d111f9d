// The loader's hex text converters on any text: the plain and the checked parsers agree wherever
// the digits are good, and formatting gives the digits back in upper case.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "image/hex_digits.h"
#include "loader/hex_text.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

bool allDigits(std::string_view text) {
    for (char c : text)
        if (image::hexDigitValue(c) < 0) return false;
    return true;
}

std::string upper(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);

    bool wordOk = true;
    std::uint16_t word = loader::ParseHexWordChecked(text, wordOk);
    bool byteOk = true;
    std::uint8_t byte = loader::ParseHexByteChecked(text, byteOk);
    check(loader::ParseHexByte(text) == byte);
    check(wordOk == allDigits(text.substr(0, 4)));
    check(byteOk == allDigits(text.substr(0, 2)));

    try {
        check(loader::ParseHexWord(text) == word);
        check(wordOk);
    } catch (const loader::BadHexWord&) {
        check(!wordOk);
    }
    if (wordOk && text.size() >= 4) check(loader::FormatHexWord(word) == upper(text.substr(0, 4)));
    if (byteOk && text.size() >= 2) check(loader::FormatHexByte(byte) == upper(text.substr(0, 2)));
    return 0;
}
