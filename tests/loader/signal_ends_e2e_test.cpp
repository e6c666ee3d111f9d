// How signals end a download: by the signal itself (so that the shell stops the script around it),
// between two write cycles, also in the closing release; and Ctrl Z, which stops the loader only
// where the port holds its rest or release level.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::readFile;

template <typename Condition>
bool waitUntil(Condition done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// The fields of /proc/PID/stat after the command's name: state, parent, process group, ...
std::string statusFields(long pid) {
    std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
    std::size_t end = stat.rfind(") ");
    return end == std::string::npos ? "" : stat.substr(end + 2);
}

// Whether process `parent` has a child running `name`.
bool hasChild(long parent, const std::string& name) {
    std::string children = readFile("/proc/" + std::to_string(parent) + "/task/" +
                                    std::to_string(parent) + "/children");
    std::istringstream list(children);
    for (long child; list >> child;)
        if (readFile("/proc/" + std::to_string(child) + "/comm") == name + "\n") return true;
    return false;
}

// An image whose bytes are never FFH, so that the board shows how far a download got.
std::string distinctImage(std::size_t size) {
    std::string image;
    for (std::size_t i = 0; i < size; ++i) image += static_cast<char>(0x10 + i % 0xE0);
    return image;
}

// How many bytes of `image` are on `board` from 0000H, with FFH after them.
std::size_t bytesOnBoard(const std::string& board, const std::string& image) {
    std::size_t n = 0;
    while (n < image.size() && n < board.size() && board[n] == image[n]) ++n;
    return n;
}

std::size_t linesOf(const std::string& text, const std::string& line) {
    std::size_t count = 0;
    for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
        if (at == 0 || text[at - 1] == '\n') ++count;
    return count;
}

struct Board {
    testsupport::TempDir dir;
    std::vector<std::pair<std::string, std::string>> env() {
        return {{"VLOAD_PORT", "sim:" + dir.file("board.bin")},
                {"VLOAD_TRACE", dir.file("trace.txt")}};
    }
    testsupport::ProgramCall call(std::vector<std::string> args) {
        return {VLOAD2_PATH, std::move(args), "", env(), dir.path()};
    }
    std::string board() { return readFile(dir.file("board.bin")); }
    std::string trace() { return readFile(dir.file("trace.txt")); }
};

// Ctrl C reaches the whole foreground job; bash, waiting for the loader, goes on only when the
// loader did not die of it. sleep shows what a script does with a program that does.
TEST(SignalEnds, CtrlCStopsTheScriptAroundADownloadAsItStopsOneAroundSleep) {
    struct Case {
        const char* what;
        std::string script;
        const char* child;  // the program that runs when Ctrl C comes
    } cases[] = {
        {"sleep in a list", "echo $$; sleep 100; echo went on >> after.txt", "sleep"},
        {"two downloads in a list",
         "echo $$; \"$0\" halves.bin o 0000 e -09; echo went on >> after.txt; "
         "\"$0\" halves.bin o 0000 o -09",
         "vload2"},
        {"downloads in a for loop",
         "echo $$; for half in e o; do \"$0\" halves.bin o 0000 $half -09; "
         "echo went on >> after.txt; done",
         "vload2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Board b;
        // Even bytes 11H, odd bytes 22H: the first download writes only 11H.
        std::string halves;
        for (int i = 0; i < 64; ++i) halves += "\x11\x22";
        testsupport::writeFile(b.dir.file("halves.bin"), halves);
        testsupport::ProgramCall call{
            "/bin/bash", {"-c", c.script, VLOAD2_PATH}, "", b.env(), b.dir.path()};
        call.signalToGroup = true;
        call.signalNumber = SIGINT;
        const std::string child = c.child;
        call.signalWhen = [&](const testsupport::ProgramRun& soFar) {
            const std::size_t lineEnd = soFar.out.find('\n');
            if (lineEnd == std::string::npos) return false;
            const long shell = std::stol(soFar.out.substr(0, lineEnd));
            // A download is under way once its first byte is on the board.
            return hasChild(shell, child) && (child == "sleep" || b.board().starts_with('\x11'));
        };
        auto r = testsupport::runProgram(call);
        EXPECT_FALSE(r.timedOut);
        EXPECT_EQ(r.killedBy, SIGINT);
        EXPECT_EQ(readFile(b.dir.file("after.txt")), "");
        EXPECT_EQ(b.board().find('\x22'), std::string::npos);
    }
}

// SIGHUP ends a download as SIGTERM does: after the write cycle under way, with a release, and by
// the signal itself.
TEST(SignalEnds, HangUpAndTerminationStopADownloadBetweenTwoWriteCycles) {
    std::mt19937 moments(20261213);
    std::uniform_int_distribution<std::size_t> byte(1, 120);
    const std::string image = distinctImage(600);
    for (int signal : {SIGHUP, SIGTERM}) {
        for (int round = 0; round < 3; ++round) {
            const std::size_t moment = byte(moments);
            SCOPED_TRACE("signal " + std::to_string(signal) + " after byte " +
                         std::to_string(moment));
            Board b;
            testsupport::writeFile(b.dir.file("image.bin"), image);
            auto call = b.call({"image.bin", "O", "0000", "-09"});
            call.signalNumber = signal;
            call.signalWhen = [&](const testsupport::ProgramRun&) {
                return bytesOnBoard(b.board(), image) >= moment;
            };
            auto r = testsupport::runProgram(call);
            EXPECT_EQ(r.killedBy, signal);
            EXPECT_EQ(r.out.find("BYTE"), std::string::npos) << r.out;
            const std::size_t written = bytesOnBoard(b.board(), image);
            EXPECT_GE(written, moment);
            EXPECT_LT(written, image.size());
            EXPECT_EQ(b.board()[written], '\xFF');
            // Every cycle begun was finished: one store per byte on the board, then the release.
            const std::string trace = b.trace();
            EXPECT_EQ(linesOf(trace, "C 0D\n"), written);
            EXPECT_TRUE(trace.ends_with("C 0D\nP 256\nC 0C\nP 256\nW 295\nC 04\nW 295\n"))
                << trace.substr(trace.size() - std::min<std::size_t>(trace.size(), 80));
        }
    }
}

// nohup's way: a signal ignored when the loader starts stays ignored, and the download goes on.
TEST(SignalEnds, AnInheritedIgnoredHangUpLeavesTheDownloadAlone) {
    const std::string image = distinctImage(64);
    Board b;
    testsupport::writeFile(b.dir.file("image.bin"), image);
    testsupport::ProgramCall call{
        "/bin/bash",
        {"-c", "trap '' HUP; exec \"$0\" image.bin O 0000 -09", VLOAD2_PATH},
        "",
        b.env(),
        b.dir.path()};
    call.signalNumber = SIGHUP;
    call.signalWhen = [&](const testsupport::ProgramRun&) {
        return bytesOnBoard(b.board(), image) >= 10;
    };
    auto r = testsupport::runProgram(call);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.ends_with("0040H BYTE\n")) << r.out;
    EXPECT_EQ(bytesOnBoard(b.board(), image), image.size());
}

TEST(SignalEnds, ASignalInTheClosingReleaseEndsTheRunByItself) {
    const std::string image = distinctImage(16);
    for (int signal : {SIGHUP, SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        Board b;
        testsupport::writeFile(b.dir.file("image.bin"), image);
        auto call = b.call({"image.bin", "O", "0000", "-09"});
        call.signalNumber = signal;
        // The closing release's control write is on record while its last wait goes on.
        call.signalWhen = [&](const testsupport::ProgramRun&) {
            return b.trace().ends_with("C 0C\nP 256\nW 295\nC 04\nW 295\n");
        };
        auto r = testsupport::runProgram(call);
        EXPECT_EQ(r.killedBy, signal);
        EXPECT_EQ(bytesOnBoard(b.board(), image), image.size());
    }
}

// Ctrl Z at any moment of a download through the kernel's driver (its stand-in): while the job is
// stopped the port holds the rest level or the release level, never a strobe or a latch level;
// continued, the download goes on to its end.
TEST(SignalEnds, CtrlZStopsADownloadWithThePortAtRestOrReleased) {
    testsupport::TempDir dir;
    std::filesystem::create_directories(dir.file("proc/parport0"));
    testsupport::writeFile(dir.file("proc/parport0/base-addr"), "888\t1912\n");
    const std::string image = distinctImage(500);
    testsupport::writeFile(dir.file("image.bin"), image);
    testsupport::ProgramCall call{
        VLOAD2_PATH,
        {"image.bin", "O", "0000", "-09"},
        "",
        {{"LD_PRELOAD", FAKE_PPDEV_PRELOAD}, {"FAKE_PPDEV_DIR", dir.path()}, {"VLOAD_PORT", ""}},
        dir.path()};
    // A group of its own, as a shell's job: a stop is not discarded as in an orphaned group.
    call.signalToGroup = true;
    auto loader = testsupport::startPiped(call);
    ASSERT_GT(loader.pid, 0);
    close(loader.in);
    auto board = [&] { return readFile(dir.file("board.bin")); };

    std::mt19937 moments(1213);
    std::uniform_int_distribution<std::size_t> byte(1, 450);
    std::vector<std::size_t> stops;
    for (int i = 0; i < 10; ++i) stops.push_back(byte(moments));
    std::sort(stops.begin(), stops.end());
    for (std::size_t moment : stops) {
        SCOPED_TRACE("Ctrl Z after byte " + std::to_string(moment));
        ASSERT_TRUE(waitUntil([&] { return bytesOnBoard(board(), image) >= moment; }));
        kill(loader.pid, SIGTSTP);
        ASSERT_TRUE(waitUntil([&] { return statusFields(loader.pid).starts_with("T "); }));
        const std::string control = readFile(dir.file("control"));
        ASSERT_EQ(control.size(), 1u);
        EXPECT_TRUE(control[0] == '\x0C' || control[0] == '\x04')
            << "control " << static_cast<int>(static_cast<unsigned char>(control[0]));
        kill(loader.pid, SIGCONT);
    }
    std::string out;
    char buffer[4096];
    for (ssize_t n; (n = read(loader.out, buffer, sizeof buffer)) > 0;) out.append(buffer, n);
    close(loader.out);
    close(loader.err);
    int status = 0;
    waitpid(loader.pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(out.ends_with("01F4H BYTE\n")) << out;
    EXPECT_EQ(bytesOnBoard(board(), image), image.size());
}

}  // namespace
