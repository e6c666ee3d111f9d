#include "binedit/searches.h"

#include <gtest/gtest.h>

#include "binedit/working_file.h"
#include "session_fixture.h"

namespace {

using testsupport::SessionFixture;

TEST(HexToPattern, PairsUpToTheFirstZero) {
    const std::pair<const char*, std::string> cases[] = {
        {"41", "A"},
        {"41424", std::string("AB\x04")},
        {"0041", ""},
        {"4100", "A"},
        {"G1", ""},
        {"", ""},
        {"4G42", std::string("\x04"
                             "B")},  // a pair reads its leading digits only
        {"0102030405060708", std::string("\x01\x02\x03\x04\x05\x06\x07")},
        {"ff7f", std::string("\xff\x7f")},
    };
    for (const auto& [text, pattern] : cases)
        EXPECT_EQ(binedit::hexToPattern(text), pattern) << text;
}

std::string search(const std::string& contents, std::int32_t start, std::int32_t end,
                   const std::string& pattern) {
    SessionFixture f(contents);
    binedit::searchRange(f.session(), start, end, pattern);
    return f.output();
}

TEST(Search, OverlappingCaseSensitiveHits) {
    EXPECT_EQ(search("xAAAAyab", 0, 7, "AA"), "\n000001\n000002\n000003");
    EXPECT_EQ(search("xxABxxab", 0, 7, "AB"), "\n000002");
    EXPECT_EQ(search("xxABxxab", 3, 7, "AB"), "");
}

TEST(Search, MatchMayRunBehindTheEndButNotPastTheFile) {
    EXPECT_EQ(search("..ABC", 0, 2, "ABC"), "\n000002");
    // The pattern would need a byte behind the file's last one: no hit.
    EXPECT_EQ(search("..AB", 0, 3, std::string("AB\xff")), "");
    EXPECT_EQ(search("..AB", 0, 3, "B"), "\n000003");
}

TEST(Search, EmptyPatternHitsEveryPosition) {
    EXPECT_EQ(search("abcd", 1, 3, ""), "\n000001\n000002\n000003");
}

TEST(Search, HitsAcrossBlockBoundaries) {
    const std::size_t block = binedit::BlockSize;
    std::string bytes(block * 2 + 100, '.');
    bytes.replace(block - 2, 4, "WXYZ");  // straddles the first block boundary
    bytes.replace(block * 2 + 90, 4, "WXYZ");
    char expected[64];
    std::snprintf(expected, sizeof expected, "\n%06zX\n%06zX", block - 2, block * 2 + 90);
    EXPECT_EQ(search(bytes, 0, static_cast<std::int32_t>(bytes.size() - 1), "WXYZ"), expected);
    // A range ending just before the second hit still finds the first through the bytes behind it.
    std::snprintf(expected, sizeof expected, "\n%06zX", block - 2);
    EXPECT_EQ(search(bytes, 0, static_cast<std::int32_t>(block - 2), "WXYZ"), expected);
}

}  // namespace
