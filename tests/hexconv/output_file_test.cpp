/*
 * Tests hexconv::OutputFile, which writes an output one BlockSize block at a time. A file is kept
 * only when keep() is called; close() alone does not keep it. In the first test the object goes
 * out of scope without keep(), both after close() and before it. The test then checks that a plain
 * output is removed again, and that an output reached through a symbolic link leaves the link in
 * place and its target emptied. In the second test keep() after close() leaves every written block
 * in place.
 */
#include "hexconv/output_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::readFile;

// lstat looks at the link itself rather than the file it names, so a symbolic link counts as
// existing even when its target is gone.
bool exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// Writes one block of 'x' and ends without keep(), as an interrupted run does; closed or not.
void abandonOutput(const std::string& path, bool closed) {
    hexconv::OutputFile output;
    ASSERT_TRUE(output.create(path));
    std::uint8_t block[hexconv::BlockSize];
    std::fill(std::begin(block), std::end(block), 'x');
    // Writes one block so there is data that dropping the object without keep() must take away
    // again.
    output.writeBlock(block);
    if (closed) {
        EXPECT_TRUE(output.close());
    }
}

TEST(OutputFile, AnOutputNotKeptIsTakenAwayAgain) {
    testsupport::TempDir dir;
    for (bool closed : {false, true}) {
        testsupport::writeFile(dir.file("out.bin"), "old contents");
        abandonOutput(dir.file("out.bin"), closed);
        EXPECT_FALSE(exists(dir.file("out.bin"))) << closed;

        // Through a symbolic link: the link stays and the file it names is emptied.
        testsupport::writeFile(dir.file("target.bin"), "old contents");
        ASSERT_EQ(::symlink("target.bin", dir.file("link.bin").c_str()), 0);
        abandonOutput(dir.file("link.bin"), closed);
        EXPECT_TRUE(exists(dir.file("link.bin"))) << closed;
        EXPECT_EQ(readFile(dir.file("target.bin")), "") << closed;
        ::unlink(dir.file("link.bin").c_str());
    }
}

TEST(OutputFile, AKeptOutputStaysWhole) {
    testsupport::TempDir dir;
    {
        hexconv::OutputFile output;
        ASSERT_TRUE(output.create(dir.file("out.bin")));
        std::uint8_t block[hexconv::BlockSize] = {0xAA};
        // The initializer {0xAA} sets only the first byte of the block and leaves the rest zero.
        // The checks at offset 0 and at offset BlockSize therefore look at the first byte of the
        // first block and of the second block.
        for (int i = 0; i < 1000; ++i) output.writeBlock(block);
        EXPECT_TRUE(output.close());
        output.keep();
    }
    std::string bytes = readFile(dir.file("out.bin"));
    ASSERT_EQ(bytes.size(), 1000 * hexconv::BlockSize);
    EXPECT_EQ(bytes[0], '\xAA');
    EXPECT_EQ(bytes[hexconv::BlockSize], '\xAA');
}

}  // namespace
