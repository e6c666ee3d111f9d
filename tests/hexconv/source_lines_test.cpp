#include "hexconv/source_lines.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

std::vector<std::string> allLines(hexconv::SourceLines& source) {
    std::vector<std::string> lines;
    std::string_view line;
    while (source.next(line)) lines.emplace_back(line);
    return lines;
}

TEST(SourceLines, CrLfAndCrLfEachEndALineAndALastLineWithoutOneCounts) {
    hexconv::SourceLines source(std::string("a\r\nb\n\nc\rd\r\r\ne\n\rlast"));
    EXPECT_EQ(allLines(source),
              (std::vector<std::string>{"a", "b", "", "c", "d", "", "e", "", "last"}));
}

// The lines of `text` read from a file, in the reader's large blocks.
std::vector<std::string> linesOfFile(const std::string& text) {
    testsupport::TempDir dir;
    testsupport::writeFile(dir.file("in.hex"), text);
    int fd = ::open(dir.file("in.hex").c_str(), O_RDONLY);
    EXPECT_GE(fd, 0);
    hexconv::SourceLines source(fd);
    std::vector<std::string> lines = allLines(source);
    ::close(fd);
    return lines;
}

TEST(SourceLines, LongLinesArriveInPiecesOf255) {
    std::string a300(300, 'a');
    std::string b255(255, 'b');
    std::string c254(254, 'c');
    std::string d256(256, 'd');
    // A line of 255 characters is whole; a CR before LF is never part of a piece.
    hexconv::SourceLines source(a300 + "\r" + b255 + "\r\n" + c254 + "\r\n" + d256 + "\nx\n" +
                                b255);
    EXPECT_EQ(allLines(source),
              (std::vector<std::string>{std::string(255, 'a'), std::string(45, 'a'), b255, c254,
                                        std::string(255, 'd'), "d", "x", b255}));
}

TEST(SourceLines, LinesOf255CharactersAcrossReadBlocksAreWhole) {
    // 256 bytes a line: the 64 KiB blocks cut lines, and their line ends, at every place.
    std::string text;
    std::vector<std::string> expected;
    for (int i = 0; i < 600; ++i) {
        expected.emplace_back(255, static_cast<char>('a' + i % 26));
        text += expected.back() + (i % 2 == 0 ? "\n" : "\r");
    }
    EXPECT_EQ(linesOfFile(text), expected);
}

TEST(SourceLines, FileReadInBlocksGivesEveryLineWhole) {
    // Lines of varying length so that many of them straddle the reader's block boundaries.
    std::string text;
    std::vector<std::string> expected;
    for (int i = 0; i < 20000; ++i) {
        std::string line(static_cast<std::size_t>(i % 97), static_cast<char>('a' + i % 26));
        line += std::to_string(i);
        expected.push_back(line);
        const char* lineEnds[] = {"\n", "\r\n", "\r"};
        text += line + lineEnds[i % 3];
    }
    EXPECT_EQ(linesOfFile(text), expected);
}

TEST(SourceLines, ALineEndingInCrIsGivenBeforeTheNextByteArrives) {
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    hexconv::SourceLines source(pipeEnds[0]);
    std::string_view line;
    ASSERT_EQ(::write(pipeEnds[1], "abc\r", 4), 4);
    ASSERT_TRUE(source.next(line));
    EXPECT_EQ(line, "abc");
    // The LF that follows later belongs to the same line end.
    ASSERT_EQ(::write(pipeEnds[1], "\ndef\n", 5), 5);
    ::close(pipeEnds[1]);
    ASSERT_TRUE(source.next(line));
    EXPECT_EQ(line, "def");
    EXPECT_FALSE(source.next(line));
    ::close(pipeEnds[0]);
}

}  // namespace
