// binedit in stream mode while something outside changes its file or stops it: another program
// cutting the file shorter or growing it between two commands, Ctrl C in the middle of a long fill.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <regex>

#include "tests/support/run_program.h"
#include "tests/support/stepwise_program.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::readFile;
using testsupport::StepwiseProgram;

constexpr const char* Prompt = "\n==";

TEST(BineditFileLength, AChangeByAnotherProgramIsSaidAndUsedFromTheNextCommandOn) {
    testsupport::TempDir dir;
    const std::string path = dir.file("f");
    testsupport::writeFile(path, std::string(0x200, '\x01'));
    StepwiseProgram binedit(BINEDIT_PATH, {"f"}, dir.path());
    ASSERT_TRUE(binedit.waitForOutput(">File length : 512 bytes\n"));
    ASSERT_TRUE(binedit.waitForOutput(Prompt));

    // Cut shorter while binedit waits at its prompt: nothing reaches past the new end.
    ASSERT_EQ(truncate(path.c_str(), 0x100), 0);
    binedit.send("F 0,1FF,AA\n");
    ASSERT_TRUE(binedit.waitForOutput(Prompt));
    EXPECT_EQ(readFile(path), std::string(0x100, '\xAA'));  // filled up to the end, not grown
    binedit.send("M 180,18F,0\nC 0,1FF\nD 100\n?\n");
    ASSERT_TRUE(binedit.waitForOutput(">File length : 256 bytes\n"));

    // Grown again: the new bytes are there for the commands.
    ASSERT_EQ(truncate(path.c_str(), 0x180), 0);
    binedit.send("D 170\nq\n");
    testsupport::ProgramRun run = binedit.finish();
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err,
              "binedit: f is now 256 bytes long (was 512)\n"
              "binedit: f is now 384 bytes long (was 256)\n");
    EXPECT_NE(run.out.find("\n==M 180,18F,0\nOver range !\n"
                           "\n==C 0,1FF\nAA00"
                           "\n==D 100\n Over range ! \n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("\n000170  00 00 00 00 00 00 00 00 --00 00"), std::string::npos);
    EXPECT_EQ(readFile(path), std::string(0x100, '\xAA') + std::string(0x80, '\0'));
}

// Waits until something writes to the file (the program is inside its long command); false after
// the time limit.
class FileWriteWatch {
  public:
    explicit FileWriteWatch(const std::string& path) : fd_(inotify_init1(IN_CLOEXEC)) {
        if (fd_ >= 0) inotify_add_watch(fd_, path.c_str(), IN_MODIFY);
    }
    ~FileWriteWatch() {
        if (fd_ >= 0) close(fd_);
    }
    bool waitForWrite() {
        pollfd watch{fd_, POLLIN, 0};
        return fd_ >= 0 && poll(&watch, 1, 20000) == 1;
    }

  private:
    int fd_;
};

TEST(BineditSignals, AFillOrMoveStoppedByCtrlCSaysHowFarItGot) {
    struct Case {
        const char* command;
        const char* what;
        long long first;  // the first address the command writes
    };
    const Case cases[] = {{"F 0,7FFFFFFE,5A\n", "fill", 0},
                          {"M 0,3FFFFFFF,40000000\n", "move", 0x40000000}};
    for (const Case& c : cases) {
        testsupport::TempDir dir;
        const std::string path = dir.file("big");
        testsupport::writeFile(path, "");
        // Two gigabytes without a byte on the disk: far more than a run gets through before the
        // signal, however slow the machine.
        ASSERT_EQ(truncate(path.c_str(), 0x7FFFFFFF), 0);
        StepwiseProgram binedit(BINEDIT_PATH, {"big"}, dir.path());
        ASSERT_TRUE(binedit.waitForOutput(Prompt));
        FileWriteWatch watch(path);
        binedit.send(c.command);
        ASSERT_TRUE(watch.waitForWrite()) << c.what;
        kill(binedit.pid(), SIGINT);
        testsupport::ProgramRun run = binedit.finish();
        EXPECT_EQ(run.killedBy, SIGINT) << c.what;

        std::smatch said;
        ASSERT_TRUE(std::regex_match(run.err, said,
                                     std::regex(std::string("binedit: the ") + c.what +
                                                " stopped at a signal; ([0-9A-F]{6,}) to "
                                                "([0-9A-F]{6,}) are written, the last address "
                                                "done is ([0-9A-F]{6,})\n")))
            << run.err;
        const long long first = std::stoll(said[1], nullptr, 16);
        const long long last = std::stoll(said[2], nullptr, 16);
        EXPECT_EQ(first, c.first) << c.what;
        EXPECT_EQ(said[3], said[2]) << c.what;
        EXPECT_LT(last, 0x7FFFFFFE) << c.what;         // it did stop early
        EXPECT_EQ((last + 1 - first) % (1 << 20), 0);  // after a whole piece
        if (std::string(c.what) == "fill") {
            const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
            ASSERT_GE(fd, 0);
            unsigned char edge[2] = {0, 0};
            EXPECT_EQ(pread(fd, edge, 2, last), 2);
            close(fd);
            EXPECT_EQ(edge[0], 0x5A);  // the last address done is filled,
            EXPECT_EQ(edge[1], 0x00);  // the one behind it is not
        }
    }
}

}  // namespace
