/*
 * Runs the loader builds, mostly vload2, as child processes in a temporary directory, against a
 * simulated board file named by VLOAD_PORT, with VLOAD_TRACE recording each port request. Each
 * test compares standard output with the expected screens, the board file's bytes with the loaded
 * image, and the opening and closing lines of the trace. The signal tests hand runProgram a
 * predicate that polls the trace or the board file, and the signal is sent once that predicate
 * holds. Other tests cover command-line errors, help paging, an unusable port and a closed
 * standard output.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "tests/loader/expected_screens.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::readFile;
using testsupport::runProgram;

std::string banner() {
    return loadertest::startUpBanner();
}

std::string helpPages() {
    return loadertest::helpPages();
}

// A run of vload2 in a fresh directory holding the examples, against a simulated board there.
struct Loader {
    testsupport::TempDir dir;
    Loader() {
        // The examples are copied in so that the bare names in the arguments resolve against the
        // working directory, dir.path().
        for (const char* name : {"runlight.hex", "runlight.s19", "runlight.bin"})
            std::filesystem::copy_file(std::string(EXAMPLES_DIR) + "/" + name, dir.file(name));
    }
    // input becomes the child's standard input; it is used for paging keys and the editor.
    testsupport::ProgramRun run(std::vector<std::string> args, const char* path = VLOAD2_PATH,
                                std::string input = "") {
        testsupport::ProgramCall call{path,
                                      std::move(args),
                                      std::move(input),
                                      {{"VLOAD_PORT", "sim:" + dir.file("board.bin")},
                                       {"VLOAD_TRACE", dir.file("trace.txt")}},
                                      dir.path()};
        return runProgram(call);
    }
    std::string board() { return readFile(dir.file("board.bin")); }
    std::string trace() { return readFile(dir.file("trace.txt")); }
};

TEST(LoaderEndToEnd, IntelDownloadWritesTheExampleIntoTheBoard) {
    Loader l;
    auto r = l.run({"runlight.hex", "H"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, banner() + "\n" + "VELMIR HEX FILE DOWLOAD = runlight.hex\n" +
                         "OFFSET ADDRESS         = 0000H\n" +
                         "\b-\bEND OF INTEL FILE\n001BH BYTE\n");
    std::string image = readFile(l.dir.file("runlight.bin"));
    std::string board = l.board();
    // The simulated board is a full 64 KiB file, even though the image is far smaller.
    ASSERT_EQ(board.size(), 65536u);
    EXPECT_EQ(board.substr(0, image.size()), image);
    // The bytes the image does not cover read FFH.
    EXPECT_EQ(board.substr(image.size()), std::string(65536 - image.size(), '\xFF'));
    std::string trace = l.trace();
    // The first 24 characters are 5 + 5 + 5 + 4 + 5, the opening release followed by "P 2" and "C
    // 0C". The end of the trace mirrors this order.
    EXPECT_EQ(trace.substr(0, 24), "W 41\nC 04\nW 41\nP 2\nC 0C\n");
    EXPECT_TRUE(trace.ends_with("C 0C\nP 2\nW 41\nC 04\nW 41\n"));
}

TEST(LoaderEndToEnd, AllThreeFormatsLoadTheSameBytesWithOffsetAndSelection) {
    struct Case {
        std::vector<std::string> args;
        std::string header;
        std::string tail;
        std::size_t at;  // where the image lands
        // With step 2, image bytes 0, 2, 4, and so on land at consecutive board addresses. The
        // 27-byte (001BH) example therefore gives 14 bytes (000EH).
        int step;        // 1 all bytes, 2 even bytes packed
    } cases[] = {
        {{"runlight.s19", "s", "8000"},
         "VELMIR MOTOROLA FILE DOWLOAD = runlight.s19\nOFFSET ADDRESS         = 8000H\n",
         "\b-\bEND OF MOTOROLA FILE\n001BH BYTE\n",
         0x8000,
         1},
        {{"runlight.bin", "obj", "ff00", "-05"},
         "SELECT DELAY  5\nVELMIR OBJ FILE DOWLOAD = runlight.bin\nOFFSET ADDRESS         = "
         "ff00H\n",
         "\b\\\bEND OF OBJ FILE\n001BH BYTE\n",
         0xFF00,
         1},
        {{"runlight.bin", "O", "0100", "e"},
         "VELMIR OBJ FILE DOWLOAD = runlight.bin\nOFFSET ADDRESS         = 0100H\n",
         "\b/\bEND OF OBJ FILE EVEN\n000EH BYTE\n",
         0x0100,
         2},
    };
    for (const auto& c : cases) {
        Loader l;
        auto r = l.run(c.args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, banner() + "\n" + c.header + c.tail);
        std::string image = readFile(l.dir.file("runlight.bin"));
        std::string board = l.board();
        // The & 0xFFFF mask keeps the expected address inside the 64 KiB board when offset plus
        // index passes FFFFH.
        for (std::size_t k = 0, i = 0; k < image.size(); k += static_cast<std::size_t>(c.step), ++i)
            EXPECT_EQ(board[(c.at + i) & 0xFFFF], image[k]) << c.args[0] << " byte " << k;
    }
}

// The offset must be four hex digits. "100" and "01G0" fail, and so does a delay switch in the
// offset's place, although its SELECT DELAY line is still printed. Both delay lines appear when
// two are given. A name without a format gives the help pages with status 2, and no arguments give
// them with status 0.
TEST(LoaderEndToEnd, CommandLineChecksAndDelayOptions) {
    struct Case {
        std::vector<std::string> args;
        std::string after;  // what follows the banner
        int status;
    } cases[] = {
        {{"X.HEX", "H", "100"},
         "\nVELMIR HEX FILE DOWLOAD = X.HEX\nOFFSET ADDRESS         = 100H\n\aOFFSET ADDRESS "
         "ERROR\n",
         1},
        {{"X.HEX", "H", "01G0"},
         "\nVELMIR HEX FILE DOWLOAD = X.HEX\nOFFSET ADDRESS         = 01G0H\n\aOFFSET ADDRESS "
         "ERROR\n",
         1},
        {{"X.HEX", "H", "-02", "E"},
         "\nSELECT DELAY  2\nVELMIR HEX FILE DOWLOAD = X.HEX\nOFFSET ADDRESS         = "
         "-02H\n\aOFFSET ADDRESS ERROR\n",
         1},
        {{"X.HEX", "H", "0000", "-02", "-09"},
         "\nSELECT DELAY  2\nSELECT DELAY  9\nVELMIR HEX FILE DOWLOAD = X.HEX\nOFFSET ADDRESS      "
         "   = 0000H\n\n\a\bCannot find file X.HEX\n",
         1},
        {{"X.HEX", "-02"}, "\nSELECT DELAY  2\n" + helpPages(), 2},
        {{"X.HEX"}, helpPages(), 2},
        {{"-03"}, helpPages(), 2},
        {{}, helpPages(), 0},
    };
    for (const auto& c : cases) {
        Loader l;
        auto r = l.run(c.args);
        EXPECT_EQ(r.out, banner() + c.after) << (c.args.empty() ? "" : c.args[0]);
        EXPECT_EQ(r.status, c.status);
        // An offset error ends before the adapter is touched: the board file is never made.
        if (c.after.find("OFFSET ADDRESS ERROR") != std::string::npos) {
            EXPECT_FALSE(std::filesystem::exists(l.dir.file("board.bin")));
        }
    }
}

TEST(LoaderEndToEnd, AnAbsolutePathIsAFileNameNotASwitch) {
    Loader l;
    std::string path = l.dir.file("runlight.hex");
    auto r = l.run({path, "H"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, banner() + "\nVELMIR HEX FILE DOWLOAD = " + path +
                         "\nOFFSET ADDRESS         = 0000H\n\b-\bEND OF INTEL FILE\n001BH BYTE\n");

    // A word of the switch's form names a file when there is one: /rom.hex in the root directory.
    std::string rooted = "/vload-e2e-" + std::to_string(getpid()) + ".hex";
    std::error_code error;
    std::filesystem::copy_file(path, rooted, error);
    // The rest of the test needs a file in the root directory, so it is skipped when one cannot be
    // created there.
    if (error) GTEST_SKIP() << "the root directory is not writable here";
    auto inRoot = l.run({rooted, "H"});
    std::filesystem::remove(rooted);
    EXPECT_EQ(inRoot.status, 0);
    EXPECT_EQ(inRoot.out, banner() + "\nVELMIR HEX FILE DOWLOAD = " + rooted +
                              "\nOFFSET ADDRESS         = 0000H\n\b-\bEND OF INTEL FILE\n001BH "
                              "BYTE\n");
    // Once the file is gone, the same word is a switch again: the editor.
    auto editor = l.run({rooted}, VLOAD2_PATH, ".\n");
    EXPECT_EQ(editor.out, banner() + "\n" + loadertest::editorBanner() + "VELMIR>.\n");
}

TEST(LoaderEndToEnd, SignalsEndADownloadThatWritesNothing) {
    Loader l;
    ASSERT_EQ(mkfifo(l.dir.file("quiet.fifo").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(l.dir.file("busy.fifo").c_str(), 0600), 0);
    // A writer that sends nothing, and one that sends records without a byte for the odd member.
    int holder = open(l.dir.file("quiet.fifo").c_str(), O_RDWR);
    // The child opens busy.fifo for writing and sends yes's endless ":0100000000FF" lines into it.
    // With the "o" selection at 0000H, that record's single byte is never stored.
    pid_t feeder = fork();
    if (feeder == 0) {
        int fd = open(l.dir.file("busy.fifo").c_str(), O_WRONLY);
        dup2(fd, 1);
        execlp("yes", "yes", ":0100000000FF", static_cast<char*>(nullptr));
        // This line is reached only if exec fails.
        _exit(127);
    }
    struct Case {
        std::vector<std::string> args;
        int signal;
    } cases[] = {
        {{"/dev/zero", "H"}, SIGINT},  // one endless line
        {{"quiet.fifo", "H"}, SIGTERM},
        {{"busy.fifo", "H", "0000", "o"}, SIGTERM},
    };
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        std::string trace = l.dir.file("trace" + std::to_string(++run));
        testsupport::ProgramCall call{
            VLOAD2_PATH,
            c.args,
            "",
            {{"VLOAD_PORT", "sim:" + l.dir.file("board.bin")}, {"VLOAD_TRACE", trace}},
            l.dir.path()};
        call.signalNumber = c.signal;
        // The opening release is on record: the download reads its file.
        call.signalWhen = [trace](const testsupport::ProgramRun&) {
            return readFile(trace) == "W 41\nC 04\nW 41\n";
        };
        call.timeoutSeconds = 10;
        auto r = runProgram(call);
        EXPECT_FALSE(r.timedOut);
        EXPECT_EQ(r.killedBy, c.signal);
        // The output ends with the offset line and the line end added when the signal arrives.
        EXPECT_TRUE(r.out.ends_with("H\n\n")) << r.out;  // the line ended after the offset line
        // A second release follows the opening one, so the board is released before the signal
        // ends the process.
        EXPECT_EQ(readFile(trace), "W 41\nC 04\nW 41\nW 41\nC 04\nW 41\n");
    }
    // The holder and the feeder outlive the cases and are cleaned up only here.
    close(holder);
    kill(feeder, SIGTERM);
    waitpid(feeder, nullptr, 0);
}

TEST(LoaderEndToEnd, AClosedStandardOutputDoesNotStopTheDownload) {
    Loader l;
    std::string image(4096, '\0');
    // The char cast keeps the low byte of i * 13, so neighbouring bytes differ.
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<char>(i * 13);
    testsupport::writeFile(l.dir.file("image.bin"), image);
    // The reader goes away after ten bytes, while the progress marks are still to come.
    testsupport::ProgramCall call{
        "/bin/bash",
        {"-c", "\"$0\" \"$@\" | head -c 10 >/dev/null; echo \"status ${PIPESTATUS[0]}\" >&2",
         VLOAD2_PATH, "image.bin", "O", "0000"},
        "",
        {{"VLOAD_PORT", "sim:" + l.dir.file("board.bin")},
         {"VLOAD_TRACE", l.dir.file("trace.txt")}},
        l.dir.path()};
    auto r = runProgram(call);
    // A status of 0 means the writes to the closed pipe did not stop the download.
    EXPECT_EQ(r.err, "status 0\n");
    EXPECT_TRUE(l.board().substr(0, image.size()) == image);
    EXPECT_TRUE(l.trace().ends_with("W 41\nC 04\nW 41\n"));
}

TEST(LoaderEndToEnd, TheDelaySettingPacesEveryPauseAndRelease) {
    Loader l;
    auto r = l.run({"runlight.bin", "o", "0000", "-09"});
    EXPECT_EQ(r.status, 0);
    std::string trace = l.trace();
    // The 20 characters are 6 + 5 + 6 + 3. The prefix stops after "P 2", so it also matches "P
    // 256", while the next line rules out any pause of exactly 2.
    EXPECT_EQ(trace.substr(0, 20), "W 295\nC 04\nW 295\nP 2");
    EXPECT_EQ(trace.find("P 2\n"), std::string::npos);
}

TEST(LoaderEndToEnd, HelpIsTheSameInEveryBuildAndKeysArePaged) {
    Loader l;
    // Only vload2 gets the keys "ab"; the other two builds run with empty input and must still
    // print the same pages.
    auto two = l.run({}, VLOAD2_PATH, "ab");
    EXPECT_EQ(l.run({}, VLOAD1_PATH).out, two.out);
    EXPECT_EQ(l.run({}, VLOAD3_PATH).out, two.out);
    EXPECT_EQ(two.out, banner() + helpPages());
}

TEST(LoaderEndToEnd, AnUnusablePortIsReportedOnStandardErrorBeforeTheFileIsOpened) {
    struct Case {
        std::string port;
        std::string message;
    } cases[] = {
        {"/dev/usb/lp0",
         "vload2: /dev/usb/lp0 is a printer device without register access: the board needs a "
         "parallel port driven through ppdev"},
        {"/dev/parport97", "vload2: cannot reach /dev/parport97: no such port"},
    };
    for (const auto& c : cases) {
        testsupport::ProgramCall call{
            VLOAD2_PATH, {"missing.hex", "H"}, "", {{"VLOAD_PORT", c.port}}, ""};
        auto r = runProgram(call);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, banner() +
                             "\nVELMIR HEX FILE DOWLOAD = missing.hex\nOFFSET ADDRESS         = "
                             "0000H\n");
        // Each message is followed by the shared portWayOut() text and a single line end.
        EXPECT_EQ(r.err, c.message + loadertest::portWayOut() + "\n");
    }
}

TEST(LoaderEndToEnd, InterruptReleasesTheBoardAndEndsTheLine) {
    Loader l;
    testsupport::writeFile(l.dir.file("big.bin"), std::string(4096, '\x5A'));
    // Delay 9 slows every release and pause, so there is time to interrupt the 4096-byte transfer.
    testsupport::ProgramCall call{VLOAD2_PATH,
                                  {"big.bin", "O", "0000", "-09"},
                                  "",
                                  {{"VLOAD_PORT", "sim:" + l.dir.file("board.bin")},
                                   {"VLOAD_TRACE", l.dir.file("trace.txt")}},
                                  l.dir.path()};
    call.signalNumber = SIGINT;
    // Once the first byte is on the board the transfer is under way.
    const std::string board = l.dir.file("board.bin");
    call.signalWhen = [board](const testsupport::ProgramRun&) {
        // The first byte of the board file turns 5AH when the first store lands.
        return readFile(board).starts_with('\x5A');
    };
    auto r = runProgram(call);
    EXPECT_EQ(r.killedBy, SIGINT);
    EXPECT_TRUE(r.out.ends_with("\n"));
    // The interrupted download never prints its byte total.
    EXPECT_EQ(r.out.find("BYTE"), std::string::npos);
    std::string trace = l.trace();
    // After the last control write and pause, the release runs with the delay-9 wait of 295.
    EXPECT_TRUE(trace.ends_with("C 0C\nP 256\nW 295\nC 04\nW 295\n"))
        << trace.substr(trace.size() - 60);
}

}  // namespace
