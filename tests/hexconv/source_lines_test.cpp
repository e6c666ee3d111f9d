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

TEST(SourceLines, LineEndsAreDroppedAndALastLineWithoutOneCounts) {
    hexconv::SourceLines source(std::string("a\r\nb\n\nc\rd\nlast"));
    EXPECT_EQ(allLines(source), (std::vector<std::string>{"a", "b", "", "c\rd", "last"}));
}

TEST(SourceLines, LongLinesArriveInPiecesOf255) {
    std::string a300(300, 'a');
    std::string b255(255, 'b');
    hexconv::SourceLines source(a300 + "\n" + b255 + "\r\nx\n");
    EXPECT_EQ(allLines(source), (std::vector<std::string>{std::string(255, 'a'),
                                                          std::string(45, 'a'), b255, "", "x"}));
}

TEST(SourceLines, FileReadInBlocksGivesEveryLineWhole) {
    // Lines of varying length so that many of them straddle the reader's block boundaries.
    std::string text;
    std::vector<std::string> expected;
    for (int i = 0; i < 20000; ++i) {
        std::string line(static_cast<std::size_t>(i % 97), static_cast<char>('a' + i % 26));
        line += std::to_string(i);
        expected.push_back(line);
        text += line + (i % 2 ? "\r\n" : "\n");
    }
    testsupport::TempDir dir;
    testsupport::writeFile(dir.file("in.hex"), text);
    int fd = ::open(dir.file("in.hex").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    hexconv::SourceLines source(fd);
    EXPECT_EQ(allLines(source), expected);
    ::close(fd);
}

}  // namespace
