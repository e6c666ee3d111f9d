// The "/" mode of the built loader through pipes, against the simulated board and the trace.
#include <gtest/gtest.h>

#include <csignal>

#include "tests/loader/expected_screens.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

using loadertest::editorBanner;

// The start-up box and SelectDelay's empty line.
std::string startUp() {
    return loadertest::startUpBanner() + "\n";
}

using testsupport::readFile;

// Gives the low byte of v as two uppercase hex digits, ignoring higher bits: hex2(0x1000 >> 8) is
// "10" and hex2(0x1234) is "34".
std::string hex2(unsigned v) {
    static constexpr char digits[] = "0123456789ABCDEF";
    return {digits[(v >> 4) & 15], digits[v & 15]};
}

// The trace of one write cycle, every register write followed by its pause.
std::string cycleTrace(unsigned address, unsigned value, unsigned units) {
    std::string pause = "P " + std::to_string(units) + "\n";
    std::string t;
    // The address's low byte goes out first, then its high byte, then the value, each framed by
    // its own control writes: ten writes and so ten pauses per cycle.
    const std::string writes[] = {
        "C 0C", "D " + hex2(address), "C 0E", "C 0C", "D " + hex2(address >> 8), "C 08",
        "C 0C", "D " + hex2(value),   "C 0D", "C 0C"};
    for (const std::string& w : writes) t += w + "\n" + pause;
    return t;
}

// A release as the trace shows it: a wait, the control write 04, then a second wait of the same
// length.
std::string releaseTrace(unsigned ms) {
    return "W " + std::to_string(ms) + "\nC 04\nW " + std::to_string(ms) + "\n";
}

// Each Editor has its own temporary directory, and the simulated board, the trace and the working
// directory of the run all live there, so runs never share a board.
struct Editor {
    testsupport::TempDir dir;
    testsupport::ProgramCall call(std::vector<std::string> args, std::string input) {
        return {VLOAD2_PATH,
                std::move(args),
                std::move(input),
                {{"VLOAD_PORT", "sim:" + dir.file("board.bin")},
                 {"VLOAD_TRACE", dir.file("trace.txt")}},
                dir.path()};
    }
    testsupport::ProgramRun run(std::vector<std::string> args, std::string input) {
        return testsupport::runProgram(call(std::move(args), std::move(input)));
    }
    std::string board() { return readFile(dir.file("board.bin")); }
    std::string trace() { return readFile(dir.file("trace.txt")); }
};

TEST(EmulatorEditorRun, TypedAndFilledBytesReachTheBoardWithTheChosenPacing) {
    Editor e;
    auto r = e.run({"/", "-03"}, "E 1000\n1234 5 .\nF 0100 01FF 5a\n.\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, startUp() + "SELECT DELAY  3\n" + editorBanner() +
                         "VELMIR>E 1000\n\n1000H:12 34 -- 5  \b\b\b-- .\nVELMIR>\n"
                         "VELMIR>F 0100 01FF 5a\n\b/ Fill data 5aH  0100H Byte\nVELMIR>.\n");

    std::string board = e.board();
    ASSERT_EQ(board.size(), 65536u);
    // The lone "5" is dropped by the space that follows it, so 1002H keeps the 0xFF an unwritten
    // board byte reads as.
    EXPECT_EQ(board.substr(0x1000, 4), "\x12\x34\xFF\xFF");
    EXPECT_EQ(board.substr(0x0100, 256), std::string(256, '\x5A'));
    // The bytes just outside the range are untouched, so the fill covered exactly 0100H through
    // 01FFH.
    EXPECT_EQ(board.substr(0x00FF, 1), "\xFF");
    EXPECT_EQ(board.substr(0x0200, 1), "\xFF");

    // DelaySetting 40: pauses of 41 units, releases of 80 ms. A poke has no leading pause.
    std::string expected = cycleTrace(0x1000, 0x12, 41) + releaseTrace(80) +
                           cycleTrace(0x1001, 0x34, 41) + releaseTrace(80);
    // Unlike a poke, every fill cycle starts with its own pause, and the whole fill ends with a
    // single release.
    for (unsigned a = 0x0100; a <= 0x01FF; ++a) expected += "P 41\n" + cycleTrace(a, 0x5A, 41);
    expected += releaseTrace(80);
    EXPECT_TRUE(e.trace() == expected);
}

TEST(EmulatorEditorRun, EverySwitchButPStartsItAndTheEndOfInputLeaves) {
    for (const char* sw : {"/", "/X", "/e"}) {
        Editor e;
        // With empty input the end of input comes at the first prompt, so the editor leaves with
        // status 0 and never touches the board.
        auto r = e.run({sw}, "");
        EXPECT_EQ(r.status, 0) << sw;
        EXPECT_EQ(r.out, startUp() + editorBanner() + "VELMIR>\n") << sw;
        EXPECT_EQ(e.trace(), "") << sw;
    }
}

TEST(EmulatorEditorRun, AnUnreachablePortEndsBeforeTheScreenIsCleared) {
    testsupport::TempDir dir;
    // The board's directory does not exist, and no trace is set.
    testsupport::ProgramCall call{VLOAD2_PATH,
                                  {"/"},
                                  ".\n",
                                  {{"VLOAD_PORT", "sim:" + dir.file("no/such/dir/board.bin")}},
                                  dir.path()};
    auto r = testsupport::runProgram(call);
    EXPECT_EQ(r.status, 1);
    // Only the start-up box reaches the output; the editor's screen clear and box never appear.
    EXPECT_EQ(r.out, startUp());
    EXPECT_TRUE(r.err.starts_with("vload2: cannot reach the simulated board ")) << r.err;
    // The error message is one line only.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
}

TEST(EmulatorEditorRun, TerminationDuringAFillReleasesTheBoard) {
    for (int signal : {SIGTERM, SIGINT}) {
        Editor e;
        auto call = e.call({"/", "-09"}, "F 0000 FFFF 00\n");
        call.signalNumber = signal;
        // The fill is under way once its first byte is on the board.
        call.signalWhen = [&e](const testsupport::ProgramRun&) {
            // Before the fill, the board file is missing or reads 0xFF, so a zero first byte means
            // the fill has begun.
            return e.board().starts_with('\0');
        };
        auto r = testsupport::runProgram(call);
        // The status follows the shell rule: 128 plus the signal's number.
        EXPECT_EQ(r.status, 128 + signal);
        EXPECT_EQ(r.out.find("Fill data"), std::string::npos);
        EXPECT_TRUE(r.out.ends_with("\n"));
        std::string trace = e.trace();
        // The run stops only after a whole cycle, ending on C 0C and its pause, and then releases
        // the board.
        EXPECT_TRUE(trace.ends_with("C 0C\nP 256\n" + releaseTrace(295)))
            << trace.substr(trace.size() - 60);
    }
}

}  // namespace
