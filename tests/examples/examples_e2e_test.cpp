// The example programs as real toolchains wrote them, read by the loader and by hexconv, and
// compared with srec_cat as the reference reader: the same bytes at the same places.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/hex_tools.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::findTool;
using testsupport::readFile;

struct Example {
    const char* file;
    const char* loaderFormat;
    const char* hexconvFormat;
    const char* srecFormat;
};

const Example Kept[] = {
    {"runlight.hex", "h", "I", "-intel"},     // pasmo, Z80
    {"runlight.s19", "s", "M", "-motorola"},  // srec_cat from pasmo's output
    {"blink51.ihx", "h", "I", "-intel"},      // sdcc, 8051: records out of address order
    {"chaser65.s19", "s", "M", "-motorola"},  // crasm, 6502: code at F000H, vectors at FFFAH
};

std::string example(const char* name) {
    return std::string(EXAMPLES_DIR) + "/" + name;
}

testsupport::ProgramRun runTool(const std::string& path, std::vector<std::string> args) {
    testsupport::ProgramCall call;
    call.path = path;
    call.args = std::move(args);
    call.timeoutSeconds = 60;
    return runProgram(call);
}

// What srec_cat reads from the file, as an image from address 0000H: holes hold `fill`, up to
// `end` (or up to the last byte when end is 0).
std::string referenceImage(const std::string& srecCat, const Example& e, const std::string& out,
                           const char* fill, const char* end) {
    std::vector<std::string> args{example(e.file), e.srecFormat};
    if (end != nullptr) args.insert(args.end(), {"-fill", fill, "0", end});
    args.insert(args.end(), {"-o", out, "-binary"});
    auto r = runTool(srecCat, args);
    EXPECT_EQ(r.status, 0) << r.err;
    return readFile(out);
}

class Examples : public ::testing::Test {
  protected:
    void SetUp() override {
        srecCat = findTool("srec_cat");
        if (srecCat.empty()) GTEST_SKIP() << "srec_cat (Debian package srecord) is not installed";
    }
    std::string srecCat;
    testsupport::TempDir dir;
};

TEST_F(Examples, TheLoaderPutsEveryByteWhereTheReferenceReaderDoes) {
    for (const Example& e : Kept) {
        SCOPED_TRACE(e.file);
        const std::string board = dir.file(std::string(e.file) + ".board");
        testsupport::ProgramCall call;
        call.path = VLOAD2_PATH;
        call.args = {example(e.file), e.loaderFormat, "0000"};
        call.env = {{"VLOAD_PORT", "sim:" + board}};
        auto r = runProgram(call);
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        // The simulated board starts as erased memory, FFH.
        const std::string expected =
            referenceImage(srecCat, e, dir.file("reference.bin"), "0xFF", "0x10000");
        ASSERT_EQ(expected.size(), 65536u);
        EXPECT_TRUE(readFile(board) == expected);
    }
}

TEST_F(Examples, HexconvWritesTheImageTheReferenceReaderReads) {
    for (const Example& e : Kept) {
        SCOPED_TRACE(e.file);
        const std::string image = dir.file(std::string(e.file) + ".bin");
        auto r = runTool(HEXCONV_PATH, {example(e.file), image, e.hexconvFormat});
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        // hexconv writes from 0000H in whole blocks of 128 bytes; what no record sets is 00H.
        std::string expected =
            referenceImage(srecCat, e, dir.file("reference.bin"), nullptr, nullptr);
        expected.resize((expected.size() + 127) / 128 * 128, '\0');
        EXPECT_TRUE(readFile(image) == expected)
            << readFile(image).size() << " bytes, expected " << expected.size();
    }
}

// The README's 6502 round: the 27256 sits at 8000H-FFFFH of the processor, so the offset 8000
// takes chaser65's code from F000H to 7000H of the chip and its vectors from FFFAH to its top.
TEST_F(Examples, TheSixFiveOhTwoExampleFitsA27256WithItsVectorsAtTheTop) {
    const std::string board = dir.file("chaser65.board");
    testsupport::ProgramCall call;
    call.path = VLOAD2_PATH;
    call.args = {
        example("chaser65.s19"), "s", "8000", "--check", "--chip", "27256", "--cpu", "6502"};
    auto check = runProgram(call);
    EXPECT_EQ(check.status, 0) << check.out;
    EXPECT_NE(check.out.find("\ncpu: 6502, reset vector at 7FFCH: F000H\n"), std::string::npos)
        << check.out;
    EXPECT_NE(check.out.find("\nfindings: 0\n"), std::string::npos) << check.out;

    call.args[3] = "--strict";
    call.env = {{"VLOAD_PORT", "sim:" + board}};
    auto load = runProgram(call);
    EXPECT_EQ(load.status, 0) << load.err;
    const std::string memory = readFile(board);
    ASSERT_EQ(memory.size(), 65536u);
    EXPECT_EQ(memory.substr(0x7FFA, 6), std::string("\x22\xF0\x00\xF0\x22\xF0", 6));
    EXPECT_EQ(memory.substr(0x7000, 2), "\xA2\xFF");

    // hexconv makes the chip's image for a programmer from the same file moved down by 8000H.
    const std::string moved = dir.file("chaser65-27256.s19");
    auto r = runTool(srecCat, {example("chaser65.s19"), "-motorola", "-offset", "-0x8000", "-o",
                               moved, "-motorola", "-execution-start-address=0"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string image = dir.file("chaser65.bin");
    r = runTool(HEXCONV_PATH, {moved, image, "M", "--strict", "--chip", "27256", "--cpu", "6502",
                               "--fill", "FF"});
    EXPECT_EQ(r.status, 0) << r.err;
    std::string expected = memory.substr(0, 0x8000);
    EXPECT_TRUE(readFile(image) == expected);
}

// Where the toolchains are installed, they rebuild the kept outputs byte for byte.
TEST(ExampleToolchains, RebuildTheKeptOutputs) {
    struct Output {
        const char* file;
        std::vector<const char*> tools;
    } outputs[] = {
        {"runlight.hex", {"pasmo"}},
        {"runlight.bin", {"pasmo"}},
        {"runlight.s19", {"pasmo", "srec_cat"}},
        {"blink51.ihx", {"sdcc"}},
        {"chaser65.s19", {"crasm"}},
    };
    const std::string make = findTool("make");
    if (make.empty()) GTEST_SKIP() << "make is not installed";
    testsupport::TempDir dir;
    std::string missing;
    int rebuilt = 0;
    for (const Output& o : outputs) {
        bool toolsThere = true;
        for (const char* tool : o.tools) {
            if (findTool(tool).empty()) {
                missing += std::string(" ") + tool;
                toolsThere = false;
            }
        }
        if (!toolsThere) continue;
        SCOPED_TRACE(o.file);
        auto r = runTool(make, {"-s", "-C", EXAMPLES_DIR, "O=" + dir.path(), dir.file(o.file)});
        ASSERT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_TRUE(readFile(dir.file(o.file)) == readFile(example(o.file)));
        ++rebuilt;
    }
    if (rebuilt == 0) GTEST_SKIP() << "not installed:" << missing;
}

}  // namespace
