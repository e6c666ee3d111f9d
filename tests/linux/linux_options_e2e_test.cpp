// The Linux options of all five programs, run as built: what they print, their statuses, and that
// the DOS words around them still do what they did.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::readFile;

// One built program: its name as printed in messages, its path from the build, and its golden
// --help text.
struct Program {
    const char* name;
    const char* path;
    const char* golden;  // its --help
};

const Program Programs[] = {
    {"vload1", VLOAD1_PATH, "vload1.help"},    {"vload2", VLOAD2_PATH, "vload2.help"},
    {"vload3", VLOAD3_PATH, "vload3.help"},    {"binedit", BINEDIT_PATH, "binedit.help"},
    {"hexconv", HEXCONV_PATH, "hexconv.help"},
};

// Runs a program with these arguments; given a directory, it runs there with VLOAD_PORT set to
// "sim:<dir>/board.bin", the file whose bytes the loader tests compare.
testsupport::ProgramRun run(const char* path, std::vector<std::string> args,
                            const std::string& dir = "") {
    testsupport::ProgramCall call;
    call.path = path;
    call.args = std::move(args);
    call.workingDirectory = dir;
    if (!dir.empty()) call.env = {{"VLOAD_PORT", "sim:" + dir + "/board.bin"}};
    return runProgram(call);
}

// An empty golden text fails the test, so a lost file cannot pass as empty output.
std::string golden(const std::string& name) {
    std::string text = readFile(std::string(GOLDEN_DIR) + "/usage/" + name);
    EXPECT_FALSE(text.empty()) << name;
    return text;
}

// --help wins before, between or after other arguments: usage on standard output, nothing on
// standard error, status 0.
TEST(LinuxOptions, HelpIsTheProgramsUsageWhereverItStands) {
    for (const Program& p : Programs) {
        SCOPED_TRACE(p.name);
        for (const std::vector<std::string>& line :
             {std::vector<std::string>{"--help"}, {"x.hex", "--help", "h"}, {"/", "--help"}}) {
            auto r = run(p.path, line);
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.out, golden(p.golden));
            EXPECT_EQ(r.err, "");
        }
    }
}

TEST(LinuxOptions, VersionNamesTheProgramAndTheBuildsVersion) {
    for (const Program& p : Programs) {
        // The leading "a" does not stop --version; the line is the name, "(VELMIR tools)" and
        // TOOLS_VERSION.
        auto r = run(p.path, {"a", "--version"});
        EXPECT_EQ(r.status, 0) << p.name;
        EXPECT_EQ(r.out, std::string(p.name) + " (VELMIR tools) " TOOLS_VERSION "\n");
        EXPECT_EQ(r.err, "");
    }
}

TEST(LinuxOptions, AnUnknownOptionIsOneLineOnStandardErrorAndStatusTwo) {
    for (const Program& p : Programs) {
        // Options are matched whole and by case, so "--help=1" and "--Help" are unknown too.
        for (const char* option : {"--frobnicate", "--help=1", "---", "--Help"}) {
            auto r = run(p.path, {"x.hex", option, "h"});
            EXPECT_EQ(r.status, 2) << p.name << " " << option;
            EXPECT_EQ(r.out, "") << p.name << " " << option;
            const std::string name(p.name);
            EXPECT_EQ(r.err.rfind(name + ": ", 0), 0u) << r.err;
            // The message names the option up to any '=': "--help=1" must show "--help".
            EXPECT_NE(r.err.find(std::string(option).substr(0, std::string(option).find('='))),
                      std::string::npos)
                << r.err;
            EXPECT_NE(r.err.find("'" + name + " --help'"), std::string::npos) << r.err;
            // The only newline is the last character, so the message is one line.
            EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        }
    }
}

// The options leave the DOS words as they were: a download with options beside it loads the
// same bytes and prints the same text as without them; after a refused option nothing is
// touched.
TEST(LinuxOptions, TheLoadersDosWordsAreUnchangedAroundThem) {
    // Each run gets its own directory, so each has its own board.bin to compare.
    testsupport::TempDir plain, withEnd;
    for (const auto* dir : {&plain, &withEnd})
        std::filesystem::copy_file(std::string(EXAMPLES_DIR) + "/runlight.hex",
                                   dir->file("runlight.hex"));
    auto a = run(VLOAD2_PATH, {"runlight.hex", "H", "0100", "-03"}, plain.path());
    // The same words after "--": status, output and the bytes loaded must match the plain run.
    auto b = run(VLOAD2_PATH, {"runlight.hex", "--", "H", "0100", "-03"}, withEnd.path());
    EXPECT_EQ(a.status, 0);
    // "-03" is still read as a DOS word, the delay shown as 3, not taken as an option.
    EXPECT_NE(a.out.find("SELECT DELAY  3\n"), std::string::npos);
    EXPECT_EQ(b.status, a.status);
    EXPECT_EQ(b.out, a.out);
    EXPECT_EQ(readFile(withEnd.file("board.bin")), readFile(plain.file("board.bin")));

    testsupport::TempDir refused;
    std::filesystem::copy_file(std::string(EXAMPLES_DIR) + "/runlight.hex",
                               refused.file("runlight.hex"));
    // An unknown option after the words stops the run with status 2 before anything is printed or
    // board.bin is created.
    auto c = run(VLOAD2_PATH, {"runlight.hex", "H", "--nope"}, refused.path());
    EXPECT_EQ(c.status, 2);
    EXPECT_EQ(c.out, "");
    EXPECT_FALSE(std::filesystem::exists(refused.file("board.bin")));
}

TEST(LinuxOptions, TwoDashesEndTheOptionsSoAFileMayBeginWithDashes) {
    testsupport::TempDir dir;
    testsupport::writeFile(dir.file("--image"), std::string(16, 'A'));
    testsupport::ProgramCall call;
    call.path = BINEDIT_PATH;
    call.args = {"--", "--image"};
    // The editor's input is Q and a newline; the run must end with status 0 and show the file's
    // name and its 16 bytes.
    call.input = "Q\n";
    call.workingDirectory = dir.path();
    auto r = runProgram(call);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find(">Current file name : --image\n>File length : 16 bytes\n"),
              std::string::npos);
}

}  // namespace
