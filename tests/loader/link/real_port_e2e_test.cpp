// The loader's real port path (PpdevAdapter and the search of /dev/parportN by base address),
// driven through a stand-in for the kernel's ppdev driver preloaded into the built programs.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <sstream>

#include "tests/loader/expected_screens.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::readFile;

// Splits at newlines. A last line without a newline is kept, and an empty text gives no lines.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The register writes ("C 0C", "D 34") of a driver log or of a VLOAD_TRACE file, in order.
std::string registerWrites(const std::string& text) {
    std::string writes;
    for (const std::string& line : linesOf(text))
        if (line.size() == 4 && (line[0] == 'C' || line[0] == 'D')) writes += line + "\n";
    return writes;
}

// A fixture of the kernel's parallel ports (one base-addr text each; "unreadable:" before the
// text takes the read permission away), the examples, and runs of a build against it.
struct FakePort {
    testsupport::TempDir dir;
    std::string failures;  // FAKE_PPDEV_FAIL

    // The default is a single port, parport0, whose base address 888 is 0378H.
    explicit FakePort(const std::vector<std::string>& baseAddresses = {"888\t1912\n"}) {
        for (const char* name : {"runlight.hex", "runlight.s19", "runlight.bin"})
            std::filesystem::copy_file(std::string(EXAMPLES_DIR) + "/" + name, dir.file(name));
        // With no entries, the proc folder is left out altogether, which the loader reports as a
        // kernel that lists no parallel ports.
        if (baseAddresses.empty()) return;
        std::filesystem::create_directory(dir.file("proc"));
        for (std::size_t n = 0; n < baseAddresses.size(); ++n) {
            std::string folder = dir.file("proc/parport" + std::to_string(n));
            std::filesystem::create_directory(folder);
            std::string text = baseAddresses[n];
            bool unreadable = text.starts_with("unreadable:");
            // 11 is the length of "unreadable:".
            if (unreadable) text = text.substr(11);
            testsupport::writeFile(folder + "/base-addr", text);
            // Mode 0 removes every permission, so the loader's read of this file fails with
            // Permission denied.
            if (unreadable) chmod((folder + "/base-addr").c_str(), 0);
        }
    }
    testsupport::ProgramCall call(const char* build, std::vector<std::string> args,
                                  std::string input = "", std::string port = "") {
        return {build,
                std::move(args),
                std::move(input),
                {{"LD_PRELOAD", FAKE_PPDEV_PRELOAD},
                 {"FAKE_PPDEV_DIR", dir.path()},
                 {"FAKE_PPDEV_FAIL", failures},
                 {"VLOAD_PORT", port},
                 {"VLOAD_TRACE", dir.file("trace.txt")}},
                dir.path()};
    }
    testsupport::ProgramRun run(const char* build, std::vector<std::string> args,
                                std::string input = "", std::string port = "") {
        return testsupport::runProgram(call(build, std::move(args), std::move(input), port));
    }
    // The same on the simulated board, for comparison.
    testsupport::ProgramRun runSimulated(const char* build, std::vector<std::string> args,
                                         std::string input = "") {
        // The simulated board keeps its image in sim.bin and its trace in sim-trace.txt, so a real
        // run and a simulated run can share one folder without clashing.
        return testsupport::runProgram({build,
                                        std::move(args),
                                        std::move(input),
                                        {{"VLOAD_PORT", "sim:" + dir.file("sim.bin")},
                                         {"VLOAD_TRACE", dir.file("sim-trace.txt")}},
                                        dir.path()});
    }
    std::string log() { return readFile(dir.file("ppdev.log")); }
    std::string board() { return readFile(dir.file("board.bin")); }
    std::string trace() { return readFile(dir.file("trace.txt")); }
};

std::string startUp() {
    return loadertest::startUpBanner() + "\n";
}

std::string withWayOut(const std::string& message) {
    return message + loadertest::portWayOut() + "\n";
}

// The driver saw one open, one exclusive claim and one release before the close, and nothing that
// it refused.
void expectClaimedOnceAndReleased(const std::string& log, const std::string& device) {
    auto lines = linesOf(log);
    // Five lines is the least possible: open, two claims, release and close. The ASSERT returns
    // from the helper, so the indexes below stay in range.
    ASSERT_GE(lines.size(), 5u) << log;
    EXPECT_EQ(lines[0], "open " + device);
    EXPECT_EQ(lines[1], "PPEXCL");
    EXPECT_EQ(lines[2], "PPCLAIM");
    EXPECT_EQ(lines[lines.size() - 2], "PPRELEASE");
    EXPECT_EQ(lines.back(), "close");
    // Every line between the claim and the release must be an accepted register write. A refused
    // write carries an error name and fails this check.
    for (std::size_t i = 3; i + 2 < lines.size(); ++i)
        EXPECT_TRUE(lines[i].size() == 4 && (lines[i][0] == 'C' || lines[i][0] == 'D')) << lines[i];
}

TEST(RealPort, TheNineDownloadsAndTheEditorGiveTheSameImageAndTraceAsTheSimulatedBoard) {
    const std::vector<std::vector<std::string>> commands = {
        {"runlight.hex", "H"},
        {"runlight.hex", "h", "0101", "e"},
        {"runlight.hex", "H", "ff00", "o"},
        {"runlight.s19", "S", "8000"},
        {"runlight.s19", "s", "0000", "E"},
        {"runlight.s19", "S", "0001", "O"},
        {"runlight.bin", "O", "fff0"},
        {"runlight.bin", "o", "0001", "e"},
        {"runlight.bin", "O", "0100", "o", "-01"},
        {"/"},
    };
    for (const auto& args : commands) {
        SCOPED_TRACE(args[0] + " " + (args.size() > 1 ? args[1] : ""));
        FakePort p;
        // Only the editor reads keys; the downloads get no input.
        std::string keys = args[0] == "/" ? "E 1000\n1234 5 .\nF 00F0 0110 5a\n.\n" : "";
        auto real = p.run(VLOAD2_PATH, args, keys);
        auto simulated = p.runSimulated(VLOAD2_PATH, args, keys);
        EXPECT_EQ(real.status, 0);
        EXPECT_EQ(real.out, simulated.out);
        EXPECT_EQ(real.err, "");
        // Compared with EXPECT_TRUE so that a mismatch does not print both whole images.
        EXPECT_TRUE(p.board() == readFile(p.dir.file("sim.bin")));
        EXPECT_EQ(p.trace(), readFile(p.dir.file("sim-trace.txt")));
        // Every write of the trace reached the driver, in the same order.
        EXPECT_EQ(registerWrites(p.log()), registerWrites(p.trace()));
        // Every command must open parport0, the only port in the default fixture.
        expectClaimedOnceAndReleased(p.log(), "/dev/parport0");
    }
}

TEST(RealPort, ThePortIsClaimedOnceExclusivelyAndReleasedOnEveryWayOut) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int signal;
        int status;
    } cases[] = {
        {"normal end", {"runlight.hex", "H"}, 0, 0},
        {"format error", {"stray.hex", "H"}, 0, 1},
        {"missing file", {"missing.hex", "H"}, 0, 1},
        {"SIGINT", {"big.bin", "O", "0000", "-09"}, SIGINT, 130},
        {"SIGTERM", {"big.bin", "O", "0000", "-09"}, SIGTERM, 143},
        {"SIGHUP", {"big.bin", "O", "0000", "-09"}, SIGHUP, 129},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakePort p;
        // One record followed by two lines that are not records, for the format error case.
        testsupport::writeFile(p.dir.file("stray.hex"), ":0100000011EE\nx\ny\n");
        // 4096 bytes of 5AH, so that a signal lands while the image is still going out.
        testsupport::writeFile(p.dir.file("big.bin"), std::string(4096, '\x5A'));
        auto call = p.call(VLOAD2_PATH, c.args);
        call.signalNumber = c.signal;
        // The image is under way once one of its bytes has reached the port.
        call.signalWhen = [&p](const testsupport::ProgramRun&) {
            // Searched in the driver log, where each accepted data write of the image appears as
            // "D 5A".
            return registerWrites(p.log()).find("D 5A\n") != std::string::npos;
        };
        auto r = testsupport::runProgram(call);
        // A run killed by a signal ends with 128 plus the signal number: SIGHUP 1 gives 129,
        // SIGINT 2 gives 130, SIGTERM 15 gives 143.
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.killedBy, c.signal);  // a death by the signal, which the shell sees
        expectClaimedOnceAndReleased(p.log(), "/dev/parport0");
        // The board saw its closing release before the port was let go.
        EXPECT_TRUE(registerWrites(p.log()).ends_with("C 04\n"));
    }
}

TEST(RealPort, WithoutVloadPortTheBuildsBaseAddressChoosesThePort) {
    struct Case {
        const char* build;
        std::vector<std::string> ports;
        std::string device;   // the port opened, or empty
        std::string failure;  // the line on standard error, without the way out
    } cases[] = {
        {VLOAD2_PATH, {"632\t-1\n", "888\t1912\n"}, "/dev/parport1", ""},
        {VLOAD3_PATH, {"632\t-1\n", "888\t1912\n"}, "/dev/parport0", ""},
        {VLOAD1_PATH, {"888\t1912\n", "956\t-1\n"}, "/dev/parport1", ""},
        {VLOAD2_PATH, {"unreadable:888\t1912\n", "888\t1912\n"}, "/dev/parport1", ""},
        {VLOAD2_PATH,
         {"632\t-1\n"},
         "",
         "vload2: cannot reach the printer adapter at 0378H: no parallel port has that base "
         "address"},
        {VLOAD2_PATH,
         {"unreadable:888\t1912\n", "632\t-1\n"},
         "",
         "vload2: cannot reach the printer adapter at 0378H: no parallel port has that base "
         "address; the base address of parport0 could not be read: Permission denied"},
        {VLOAD3_PATH,
         {},
         "",
         "vload3: cannot reach the printer adapter at 0278H: the kernel lists no parallel ports "
         "(is the parport_pc module loaded?)"},
    };
    // Base addresses 632, 888 and 956 are 0278H, 0378H and 03BCH. vload2 looks for 0378H and
    // vload3 for 0278H. An unreadable entry is skipped while the search goes on, and it is named
    // only when no port matches.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.build) + " " + (c.ports.empty() ? "" : c.ports[0]));
        FakePort p(c.ports);
        auto r = p.run(c.build, {"runlight.bin", "O"});
        // An empty device marks a case that must fail before any port is opened.
        if (c.device.empty()) {
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.err, withWayOut(c.failure));
            // Before the download opens its file, and nothing reached a driver.
            EXPECT_TRUE(r.out.ends_with("OFFSET ADDRESS         = 0000H\n"));
            EXPECT_EQ(p.log(), "");
        } else {
            EXPECT_EQ(r.status, 0);
            // A full download ends with its byte count, here 001BH.
            EXPECT_TRUE(r.out.ends_with("001BH BYTE\n"));
            expectClaimedOnceAndReleased(p.log(), c.device);
        }
    }
}

TEST(RealPort, PermissionBusyAndMissingPortsAreReportedOnStandardError) {
    // A failure message names the build, the base address and the device that was tried.
    const std::string adapter =
        "vload2: cannot reach the printer adapter at 0378H (/dev/parport0): ";
    const std::string busy = "the port is busy (the lp printer driver or another program holds it)";
    struct Case {
        const char* failures;
        const char* port;
        std::string message;
        std::string logEnd;
    } cases[] = {
        {"open=EACCES", "", adapter + "permission denied", "open /dev/parport0 EACCES\n"},
        {"open=ENOENT", "", adapter + "no such port", "open /dev/parport0 ENOENT\n"},
        {"excl=EBUSY", "", adapter + busy, "PPEXCL EBUSY\nclose\n"},
        {"claim=EBUSY", "", adapter + busy, "PPEXCL\nPPCLAIM EBUSY\nclose\n"},
        {"", "/dev/parport3", "vload2: cannot reach /dev/parport3: no such port",
         "open /dev/parport3 ENOENT\n"},
    };
    // FAKE_PPDEV_FAIL names the call to refuse and the errno it returns. A refused claim or
    // exclusive claim still closes the device. With an explicit VLOAD_PORT there is no search, and
    // the message names only the device.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        FakePort p;
        p.failures = c.failures;
        auto r = p.run(VLOAD2_PATH, {"runlight.hex", "H"}, "", c.port);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, startUp() +
                             "VELMIR HEX FILE DOWLOAD = runlight.hex\nOFFSET ADDRESS         = "
                             "0000H\n");
        EXPECT_EQ(r.err, withWayOut(c.message));
        EXPECT_TRUE(p.log().ends_with(c.logEnd)) << p.log();
        // The trace stays empty because the failure comes before any register write.
        EXPECT_EQ(p.trace(), "");
    }
}

TEST(RealPort, APortThatRefusesAWriteEndsTheTransferWithOneLineAndAReleaseAttempt) {
    const std::string lost =
        "vload2: lost the printer adapter at 0378H (/dev/parport0) in the middle of a transfer: "
        "Input/output error";
    {
        // The opening release, five bytes, then the fourth write of the sixth fails.
        FakePort p;
        // The index is zero-based. Write 0 is the opening release and writes 1 to 50 are five
        // ten-write cycles. Writes 51 to 53 of the sixth cycle pass and write 54, the rest-level
        // 0CH after the low-byte latch, is refused.
        p.failures = "write=EIO@54";
        auto r = p.run(VLOAD2_PATH, {"runlight.bin", "O"});
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(r.out.ends_with("OFFSET ADDRESS         = 0000H\n\b-\n")) << r.out;
        EXPECT_EQ(r.err, lost + "\n");
        // After the refused write, the loader still tries the closing release, which is also
        // refused. It then releases and closes the device.
        EXPECT_TRUE(p.log().ends_with("C 0E\nC 0C EIO\nC 04 EIO\nPPRELEASE\nclose\n")) << p.log();
        EXPECT_TRUE(p.trace().ends_with("C 0C\nW 41\nC 04\n"));
        std::string image = readFile(p.dir.file("runlight.bin"));
        // The sixth address stays FFH because its cycle never reached the store.
        EXPECT_EQ(p.board().substr(0, 6), image.substr(0, 5) + "\xFF");
    }
    {
        // The editor: the first byte takes 11 writes; the second byte's poke fails at its third.
        FakePort p;
        // Writes 0 to 10 carry the first byte. The second poke's 0CH, data 01H and 0EH are writes
        // 11, 12 and 13, so the low-address latch is the one refused.
        p.failures = "write=EIO@13";
        auto r = p.run(VLOAD2_PATH, {"/"}, "E 1000\n1234.\n.\n");
        EXPECT_EQ(r.status, 1);
        // Both typed bytes are on the screen: output is flushed before the poke that fails.
        EXPECT_TRUE(r.out.ends_with("VELMIR>E 1000\n\n1000H:12 34 \n")) << r.out;
        EXPECT_EQ(r.err, lost + "\n");
        EXPECT_TRUE(p.log().ends_with("D 01\nC 0E EIO\nC 04 EIO\nPPRELEASE\nclose\n")) << p.log();
    }
    {
        // A port that takes not even the opening release was never written: no transfer was lost,
        // and the way out belongs to ports that cannot be opened.
        FakePort p;
        // Write 0, the opening release itself, is refused, and the release attempt that follows is
        // refused too.
        p.failures = "write=EIO@0";
        auto r = p.run(VLOAD2_PATH, {"runlight.bin", "O"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err,
                  "vload2: cannot write to the printer adapter at 0378H (/dev/parport0): "
                  "Input/output error\n");
        EXPECT_TRUE(p.log().ends_with("PPCLAIM\nC 04 EIO\nC 04 EIO\nPPRELEASE\nclose\n"))
            << p.log();
    }
}

TEST(RealPort, TheSurveyPulsesInitOnTheBuildsOwnPort) {
    const std::string header = "** INITIALIZE PRINTER ADAPTER **\n   PRINTER CARDS ON COMPUTER \n";
    {
        FakePort p({"888\t1912\n"});
        auto r = p.run(VLOAD2_PATH, {"/P"});
        EXPECT_EQ(r.status, 0);
        // The survey lists every port that the kernel lists, with its build tag. Only the build's
        // own port gets the Init pulse: control 08H, then 0CH.
        EXPECT_EQ(r.out, startUp() + header + " :1 Printer Adapter 1 (VLD2)\n");
        EXPECT_EQ(p.log(), "open /dev/parport0\nPPEXCL\nPPCLAIM\nC 08\nC 0C\nPPRELEASE\nclose\n");
        EXPECT_EQ(p.trace(), "I 0\nC 08\nC 0C\n");
    }
    {
        FakePort p({"956\t-1\n", "888\t1912\n", "632\t-1\n"});
        auto r = p.run(VLOAD3_PATH, {"/P"});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, startUp() + header +
                             " :1 Monochrome Display and Printer Adapter (VLD1)\n"
                             " :2 Printer Adapter 1 (VLD2)\n :3 Printer Adapter 2 (VLD3)\n");
        // The trace numbers the pulsed printer from 0 in list order. Here vload3's 0278H is third,
        // so it is 2, and the device opened is parport2.
        EXPECT_EQ(p.trace(), "I 2\nC 08\nC 0C\n");
        expectClaimedOnceAndReleased(p.log(), "/dev/parport2");
    }
    {
        FakePort p({"888\t1912\n"});
        // A busy port does not stop the listing, but the Init pulse fails and the run ends with
        // status 1.
        p.failures = "claim=EBUSY";
        auto r = p.run(VLOAD2_PATH, {"/P"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, startUp() + header + " :1 Printer Adapter 1 (VLD2)\n");
        EXPECT_EQ(r.err, withWayOut("vload2: printer 0 not initialised: cannot reach the printer "
                                    "adapter at 0378H (/dev/parport0): the port is busy (the lp "
                                    "printer driver or another program holds it)"));
    }
}

}  // namespace
