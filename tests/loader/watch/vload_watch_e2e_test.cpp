// vload2 --watch on the simulated board: the file written in each way tools write it, --strict,
// --delta against a full load, and the command lines it refuses. Every wait is for a line of the
// watch's output; the board's memory file and the port trace show what reached the board.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/stepwise_program.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::readFile;
using testsupport::writeFile;

// Four bytes at 0000H in Intel HEX, with their end record.
std::string intel(const std::string& fourBytes) {
    unsigned sum = 4;
    std::string data;
    static constexpr char digits[] = "0123456789ABCDEF";
    for (unsigned char b : fourBytes) {
        data += {digits[b >> 4], digits[b & 15]};
        sum += b;
    }
    unsigned check = (0x100 - sum % 0x100) % 0x100;
    return ":04000000" + data + std::string{digits[check >> 4], digits[check & 15]} +
           "\r\n:00000001FF\r\n";
}

class Watch : public ::testing::Test {
  protected:
    std::vector<std::pair<std::string, std::string>> env(const std::string& board) {
        return {{"VLOAD_PORT", "sim:" + dir.file(board)}, {"VLOAD_TRACE", dir.file("trace.txt")}};
    }
    void start(std::vector<std::string> args) {
        program = std::make_unique<testsupport::StepwiseProgram>(VLOAD2_PATH, args, dir.path(),
                                                                 env("board.bin"));
    }
    testsupport::ProgramCall plainRun(std::vector<std::string> args, const std::string& board) {
        testsupport::ProgramCall call;
        call.path = VLOAD2_PATH;
        call.args = std::move(args);
        call.workingDirectory = dir.path();
        call.env = env(board);
        return call;
    }
    // Waits for the next status line of a load.
    bool loaded() { return program->waitForOutput(" bytes sent in "); }
    std::string board(std::size_t at, std::size_t count) {
        return readFile(dir.file("board.bin")).substr(at, count);
    }
    // How often the trace holds the control write `value` ("C 0D" a strobe, "C 04" a release).
    int controlWrites(const std::string& value) {
        std::string trace = readFile(dir.file("trace.txt"));
        const std::string line = "C " + value + "\n";
        int n = 0;
        for (std::size_t at = trace.find(line); at != std::string::npos;
             at = trace.find(line, at + 1))
            ++n;
        return n;
    }
    int strobes() { return controlWrites("0D"); }
    // Written as a new file and renamed over the name, as many tools save.
    void renamedOver(const std::string& name, const std::string& bytes) {
        writeFile(dir.file(name + ".new"), bytes);
        ASSERT_EQ(::rename(dir.file(name + ".new").c_str(), dir.file(name).c_str()), 0);
    }
    testsupport::ProgramRun end(int signal) {
        kill(program->pid(), signal);
        return program->finish();
    }

    testsupport::TempDir dir;
    std::unique_ptr<testsupport::StepwiseProgram> program;
};

TEST_F(Watch, LoadsEveryVersionHoweverItIsWrittenAndRunsOnWithoutInputUntilASignal) {
    writeFile(dir.file("rom.hex"), intel("\x01\x02\x03\x04"));
    // The first load's screen is the plain download's.
    const std::string plainScreen =
        testsupport::runProgram(plainRun({"rom.hex", "h", "0000"}, "plain.bin")).out;
    start({"rom.hex", "h", "0000", "--watch"});
    program->closeInput();  // no terminal: the end of input does not end the watch
    ASSERT_TRUE(loaded()) << program->output();
    EXPECT_EQ(program->output().substr(0, plainScreen.size()), plainScreen);
    EXPECT_NE(program->output().find("0004H BYTE\n", plainScreen.size() - 11), std::string::npos);
    EXPECT_EQ(board(0, 4), "\x01\x02\x03\x04");

    writeFile(dir.file("rom.hex"), intel("\x11\x12\x13\x14"));  // in place
    ASSERT_TRUE(loaded()) << program->output();
    EXPECT_EQ(board(0, 4), "\x11\x12\x13\x14");

    renamedOver("rom.hex", intel("\x21\x22\x23\x24"));
    ASSERT_TRUE(loaded()) << program->output();
    EXPECT_EQ(board(0, 4), "\x21\x22\x23\x24");

    ASSERT_EQ(::unlink(dir.file("rom.hex").c_str()), 0);
    ASSERT_TRUE(program->waitForOutput(" rom.hex is not there; waiting for it\n"))
        << program->output();
    writeFile(dir.file("rom.hex"), intel("\x31\x32\x33\x34"));
    ASSERT_TRUE(loaded()) << program->output();
    EXPECT_EQ(board(0, 4), "\x31\x32\x33\x34");

    // Truncated and written in two halves with a pause: the first half has no end record, so the
    // watch reads it (the close of its read shows that) and waits for the rest.
    // The second half writes over the first: a load of the first half alone would show in the
    // count of strobes.
    std::string firstHalf = intel("\x51\x52\x53\x54");
    firstHalf.resize(firstHalf.find('\n') + 1);
    std::string whole = firstHalf + intel("\x61\x62\x63\x64");
    std::size_t before = program->output().size();
    const int strobesBefore = strobes();
    const int reads = inotify_init1(IN_CLOEXEC);
    ASSERT_GE(inotify_add_watch(reads, dir.file("rom.hex").c_str(), IN_CLOSE_NOWRITE), 0);
    writeFile(dir.file("rom.hex"), firstHalf);
    pollfd read{reads, POLLIN, 0};
    ASSERT_EQ(poll(&read, 1, 20000), 1);
    close(reads);
    writeFile(dir.file("rom.hex"), whole);
    ASSERT_TRUE(loaded()) << program->output();
    EXPECT_EQ(strobes() - strobesBefore, 8) << program->output().substr(before);
    EXPECT_EQ(board(0, 4), "\x61\x62\x63\x64");

    // After 2 s without a change a version without its end record is loaded as it is, and said
    // so first.
    whole = intel("\x41\x42\x43\x44");
    firstHalf = whole.substr(0, whole.find('\n') + 1);
    before = program->output().size();
    writeFile(dir.file("rom.hex"), firstHalf);
    ASSERT_TRUE(
        program->waitForOutput("rom.hex has had no end record for 2 s; loading it as it is\n"))
        << program->output();
    EXPECT_EQ(program->output().find(" bytes sent in ", before), std::string::npos)
        << program->output();
    ASSERT_TRUE(loaded()) << program->output();
    writeFile(dir.file("rom.hex"), whole);
    ASSERT_TRUE(loaded()) << program->output();

    auto run = end(SIGTERM);
    EXPECT_EQ(run.killedBy, SIGTERM) << run.err;
    EXPECT_TRUE(readFile(dir.file("trace.txt")).ends_with("W 41\nC 04\nW 41\n"));
    EXPECT_EQ(board(0, 4), "\x41\x42\x43\x44");
}

TEST_F(Watch, StrictKeepsAVersionWithFindingsOutOfTheBoard) {
    std::string faulty = intel("\x01\x02\x03\x04");
    faulty[18] = faulty[18] == '0' ? '1' : '0';  // the first record's checksum
    writeFile(dir.file("rom.hex"), faulty);
    start({"rom.hex", "h", "--watch", "--strict"});
    ASSERT_TRUE(
        program->waitForOutput(" not loaded: 1 finding (--strict); nothing is loaded "
                               "yet\n  line 1: checksum"))
        << program->output();
    EXPECT_EQ(program->output().find("END OF INTEL FILE"), std::string::npos);

    renamedOver("rom.hex", intel("\x05\x06\x07\x08"));
    ASSERT_TRUE(program->waitForOutput("END OF INTEL FILE\n0004H BYTE\n")) << program->output();
    ASSERT_TRUE(loaded()) << program->output();
    EXPECT_EQ(board(0, 4), "\x05\x06\x07\x08");

    renamedOver("rom.hex", faulty);
    ASSERT_TRUE(
        program->waitForOutput(" not loaded: 1 finding (--strict); the board keeps the "
                               "version loaded at "))
        << program->output();
    EXPECT_EQ(board(0, 4), "\x05\x06\x07\x08");
    EXPECT_EQ(strobes(), 4);
    EXPECT_EQ(end(SIGINT).killedBy, SIGINT);
}

TEST_F(Watch, StrictWithAChipCountsOnlyFindingsAndKeepsAVersionPastTheWindowOut) {
    writeFile(dir.file("rom.hex"), intel("\x01\x02\x03\x04"));
    start({"rom.hex", "h", "--watch", "--strict", "--chip", "2764"});
    // The report's chip and switch lines are no findings: the version within the window loads.
    ASSERT_TRUE(loaded()) << program->output();
    ASSERT_TRUE(program->waitForOutput(" s, 0 findings\n")) << program->output();
    EXPECT_EQ(board(0, 4), "\x01\x02\x03\x04");
    EXPECT_EQ(program->output().find("DIP SW"), std::string::npos) << program->output();

    // Two of its bytes lie past 1FFFH, the end of a 2764.
    renamedOver("rom.hex", ":0400000011121314B2\r\n:041FFE00A1A2A3A455\r\n:00000001FF\r\n");
    ASSERT_TRUE(program->waitForOutput(
        " not loaded: 1 finding (--strict); the board keeps the version loaded at "))
        << program->output();
    ASSERT_TRUE(program->waitForOutput(
        "\n  line 2: writes 2 bytes at 2000H-2001H, beyond the window 0000H-1FFFH\n"))
        << program->output();
    EXPECT_EQ(board(0, 4), "\x01\x02\x03\x04");
    EXPECT_EQ(strobes(), 4);
    EXPECT_EQ(end(SIGTERM).status, 143);
}

TEST_F(Watch, DeltaSendsOnlyTheBytesThatDifferAndLeavesTheBoardAsAFullLoadWould) {
    // Odd bytes with an odd offset, and a record that writes over another.
    const std::string v1 =
        ":100100000102030405060708090A0B0C0D0E0F1068\r\n:04010400AABBCCDDEE\r\n:00000001FF\r\n";
    std::string v2 = v1;
    v2.replace(9, 2, "F1");   // the first data byte: an even byte, not loaded
    v2.replace(11, 2, "F2");  // an odd one
    v2.replace(57, 2, "F3");  // in the record written over the first
    writeFile(dir.file("rom.hex"), v1);
    start({"rom.hex", "h", "0101", "o", "--watch", "--delta"});
    ASSERT_TRUE(loaded()) << program->output();
    EXPECT_NE(program->output().find(" full load: 10 of 10 bytes sent in "), std::string::npos)
        << program->output();
    const int fullStrobes = strobes();

    renamedOver("rom.hex", v2);
    ASSERT_TRUE(program->waitForOutput(" delta load: 2 of 10 bytes sent in ")) << program->output();
    EXPECT_EQ(strobes() - fullStrobes, 2);
    // A full load of the same version onto a copy of the board changes nothing there.
    const std::string afterDelta = readFile(dir.file("board.bin"));
    writeFile(dir.file("copy.bin"), afterDelta);
    ASSERT_EQ(testsupport::runProgram(plainRun({"rom.hex", "h", "0101", "o"}, "copy.bin")).status,
              0);
    EXPECT_EQ(readFile(dir.file("copy.bin")), afterDelta);
    EXPECT_EQ(end(SIGTERM).killedBy, SIGTERM);
}

TEST_F(Watch, AVersionSavedWhileTheLastOneIsLoadedIsLoadedAfterIt) {
    // Delay 5: each release waits 2 x 150 ms, so a load is long enough to save a version into.
    writeFile(dir.file("rom.hex"), intel("\x01\x02\x03\x04"));
    start({"rom.hex", "h", "0000", "-05", "--watch"});
    ASSERT_TRUE(loaded()) << program->output();
    renamedOver("rom.hex", intel("\x05\x06\x07\x08"));
    // The trace is written out at every release: the second load's opening one shows it began.
    for (int i = 0; i < 4000 && controlWrites("04") < 3; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(controlWrites("04"), 3);
    renamedOver("rom.hex", intel("\x09\x0A\x0B\x0C"));
    ASSERT_TRUE(loaded()) << program->output();
    ASSERT_TRUE(loaded()) << program->output();
    EXPECT_EQ(board(0, 4), "\x09\x0A\x0B\x0C");
    EXPECT_EQ(end(SIGTERM).killedBy, SIGTERM);
}

TEST_F(Watch, AFirstVersionThatStopsTheDownloadIsShownAsThePlainOneAndTheWatchGoesOn) {
    writeFile(dir.file("rom.hex"), intel("\x01\x02\x03\x04") + "stray\r\nlines\r\n");
    start({"rom.hex", "h", "--watch"});
    ASSERT_TRUE(program->waitForOutput("END OF INTEL FILE\n\a\bNO INTEL HEX FORMAT\n"))
        << program->output();
    ASSERT_TRUE(program->waitForOutput(" full load: 4 of 4 bytes sent in ")) << program->output();
    ASSERT_TRUE(program->waitForOutput("1 finding\n  line 3: lines 3 and 4 are not records"))
        << program->output();
    renamedOver("rom.hex", intel("\x05\x06\x07\x08"));
    ASSERT_TRUE(program->waitForOutput(" full load: 4 of 4 bytes sent in ")) << program->output();
    EXPECT_EQ(board(0, 4), "\x05\x06\x07\x08");
    EXPECT_EQ(end(SIGHUP).killedBy, SIGHUP);
}

TEST_F(Watch, APortLostInALaterLoadEndsTheWatchWithStatus1) {
    // The kernel's port at 0378H through the driver stand-in, which fails the 46th register write:
    // the first load takes 42 (two releases and four cycles), the next one fails in its first byte.
    std::filesystem::create_directories(dir.file("proc/parport0"));
    writeFile(dir.file("proc/parport0/base-addr"), "888\t1912\n");
    writeFile(dir.file("rom.hex"), intel("\x01\x02\x03\x04"));
    program = std::make_unique<testsupport::StepwiseProgram>(
        VLOAD2_PATH, std::vector<std::string>{"rom.hex", "h", "--watch"}, dir.path(),
        std::vector<std::pair<std::string, std::string>>{{"LD_PRELOAD", FAKE_PPDEV_PRELOAD},
                                                         {"FAKE_PPDEV_DIR", dir.path()},
                                                         {"FAKE_PPDEV_FAIL", "write=EIO@45"},
                                                         {"VLOAD_PORT", ""}});
    ASSERT_TRUE(loaded()) << program->output();
    renamedOver("rom.hex", intel("\x05\x06\x07\x08"));
    auto run = program->finish();
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("vload2: lost the printer adapter at 0378H (/dev/parport0) in the "
                           "middle of a transfer: Input/output error"),
              std::string::npos)
        << run.err;
}

TEST(WatchRefused, CommandLinesItCannotWatchGetOneLineAndStatus2) {
    testsupport::TempDir dir;
    writeFile(dir.file("rom.hex"), intel("\x01\x02\x03\x04"));
    const struct {
        std::vector<std::string> args;
        std::string line;
    } cases[] = {
        {{"rom.hex", "h", "--delta"}, "vload2: --delta needs --watch\n"},
        {{"rom.hex", "h", "--watch", "--check"},
         "vload2: --watch loads the board and --check never touches it: give one of them\n"},
        {{"/", "--watch"}, "vload2: --watch needs a download, not the emulator editor (/)\n"},
        {{".", "h", "--watch"},
         "vload2: --watch reads every version of the file afresh; . is not a regular file\n"},
    };
    for (const auto& c : cases) {
        testsupport::ProgramCall call;
        call.path = VLOAD2_PATH;
        call.args = c.args;
        call.workingDirectory = dir.path();
        call.env = {{"VLOAD_PORT", "sim:" + dir.file("board.bin")}};
        auto run = testsupport::runProgram(call);
        EXPECT_EQ(run.status, 2) << c.line;
        EXPECT_EQ(run.err, c.line);
        EXPECT_EQ(run.out, "");
    }
    EXPECT_NE(::access(dir.file("board.bin").c_str(), F_OK), 0);
}

}  // namespace
