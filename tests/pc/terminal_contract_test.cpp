// The three programs in a real terminal under an interactive bash with job control (tmux): keys
// typed ahead, Ctrl Z and fg, terminating signals, hang-ups, background downloads and 24-row
// terminals.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"

namespace {

using testsupport::readFile;
using testsupport::writeFile;

const std::string Binedit = BINEDIT_PATH;
const std::string Vload2 = VLOAD2_PATH;
const std::string Hexconv = HEXCONV_PATH;

class TerminalContract : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!tmux_.available()) GTEST_SKIP() << "tmux is not installed";
        writeFile(dir_.file("f.bin"), std::string("\x01\x02\x03Hello", 8));
        writeFile(dir_.file("in.hex"), ":0300000041424334\n:00000001FF\n");
        // Runs a program with its process number in the file "pid".
        writeFile(dir_.file("run.sh"), "echo $$ >| pid\nexec \"$@\"\n");
    }

    void startShell(int columns = 80, int rows = 25) {
        tmux_.startShell(columns, rows);
        ASSERT_TRUE(waitUntil([&] { return readFile(dir_.file("status")) == "0\n"; }));
    }

    template <typename Condition>
    static bool waitUntil(Condition done) {
        for (int i = 0; i < 200; ++i) {
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    // Clears the status file, so that the next status written is the next command's.
    void forgetStatus() { unlink(dir_.file("status").c_str()); }
    std::string statusAfter() {
        waitUntil([&] { return !readFile(dir_.file("status")).empty(); });
        return readFile(dir_.file("status"));
    }
    void forgetPid() { unlink(dir_.file("pid").c_str()); }
    int pid() {
        waitUntil([&] { return !readFile(dir_.file("pid")).empty(); });
        return std::stoi(readFile(dir_.file("pid")));
    }
    std::string board() { return readFile(dir_.file("board.bin")); }

    testsupport::TempDir dir_;
    testsupport::Tmux tmux_{dir_.path()};
};

TEST_F(TerminalContract, KeysTypedBeforeTheProgramIsReadyAreActedOn) {
    struct Case {
        std::string command;
        std::vector<std::string> typedAhead;
        std::string shown;
    };
    const Case cases[] = {
        {Binedit + " f.bin", {"C 0,2", "q"}, "==C 0,2\n0006\n==q Wait..."},
        {"VLOAD_PORT=sim:board.bin " + Vload2 + " /", {"F 0000 0003 5A", "."}, " 0004H Byte"},
        {Hexconv, {"in.hex", "out.bin", "I"}, "Convert complete"},
    };
    startShell();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        forgetStatus();
        tmux_.typeLine("clear; sleep 1; " + c.command);
        for (const std::string& line : c.typedAhead) tmux_.typeLine(line);
        std::string shown = tmux_.waitFor(c.shown);
        EXPECT_NE(shown.find(c.shown), std::string::npos) << shown;
        EXPECT_EQ(statusAfter(), "0\n");
    }
    EXPECT_EQ(board().substr(0, 5), "\x5A\x5A\x5A\x5A\xFF");
    EXPECT_EQ(readFile(dir_.file("out.bin")).substr(0, 4), std::string("ABC\0", 4));
}

TEST_F(TerminalContract, BineditKeepsKeysTypedWhileAStartedProgramRunsAndClearsWhatItLeft) {
    startShell();
    tmux_.typeLine(Binedit + " f.bin");
    tmux_.waitFor(">File length");
    writeFile(dir_.file("pause.sh"), "echo XYZZY; sleep 1\n");
    tmux_.typeLine(". /bin/sh pause.sh");
    tmux_.typeLine("C 0,2");
    std::string shown = tmux_.waitFor("0006");
    // binedit goes on below the program's text (and the keys the terminal echoed meanwhile).
    EXPECT_LT(shown.find("XYZZY"), shown.find("\n==C 0,2\n0006\n==")) << shown;
    EXPECT_NE(shown.find("\n==C 0,2\n0006\n=="), std::string::npos) << shown;

    // The next clear (the editor's) really clears what the started program left.
    tmux_.typeLine("E 0");
    shown = tmux_.waitFor("000000  01 02 03");
    EXPECT_EQ(shown.find("XYZZY"), std::string::npos) << shown;
    tmux_.keys("Escape");
    tmux_.typeLine("q");
}

TEST_F(TerminalContract, BineditsPromptFollowsTheOutputOfAStartedProgram) {
    writeFile(dir_.file("lines.sh"), "seq 101 130\n");
    startShell(80, 40);
    tmux_.typeLine("clear; " + Binedit + " f.bin");
    tmux_.waitFor(">File length");
    tmux_.typeLine(". /bin/sh lines.sh");
    std::string shown = tmux_.waitFor("130\n\n==");
    // The program's 30 lines ran below the 25-row screen: they scroll up so that the prompt stands
    // on the screen's last row, right after them.
    EXPECT_NE(shown.find("129\n130\n\n==\n"), std::string::npos) << shown;
    EXPECT_EQ(tmux_.waitForCursor("2,24"), "2,24");

    tmux_.typeLine("E 0");
    shown = tmux_.waitFor("000000  01 02 03");
    EXPECT_EQ(shown.find("130"), std::string::npos) << shown;  // below the 25 rows too
    tmux_.keys("Escape");
    forgetStatus();
    tmux_.typeLine("q");
    EXPECT_EQ(statusAfter(), "0\n");
}

TEST_F(TerminalContract, CtrlZAndFgGoOnWhereTheUserWas) {
    startShell();
    tmux_.typeLine("clear; " + Binedit + " f.bin");
    tmux_.waitFor(">File length");
    tmux_.keys("C-z");
    EXPECT_NE(tmux_.waitFor("Stopped").find("Stopped"), std::string::npos);
    // Continued in the background, it leaves the terminal to the shell: the terminal stops it
    // when it reaches for the keyboard, until it is in the foreground again.
    tmux_.typeLine("bg");
    tmux_.typeLine("until jobs -s | grep -q .; do sleep 0.05; done; stty -a >| stopped.txt; fg");
    std::string shown = tmux_.waitFor("EDITING COMMAND SUMMARY");

    tmux_.typeLine("C 0,2");
    shown = tmux_.waitFor("0006");
    EXPECT_EQ(shown.find("Stopped"), std::string::npos) << shown;  // the screen was drawn anew
    EXPECT_NE(shown.find("\n==C 0,2\n0006\n=="), std::string::npos) << shown;
    // While stopped or in the background, the shell had its line editing back.
    EXPECT_EQ(readFile(dir_.file("stopped.txt")).find("-icanon"), std::string::npos);
    forgetStatus();
    tmux_.typeLine("q");
    EXPECT_EQ(statusAfter(), "0\n");

    tmux_.typeLine("clear; VLOAD_PORT=sim:board.bin " + Vload2 + " /");
    tmux_.waitFor("VELMIR>");
    tmux_.keys("C-z");
    tmux_.waitFor("Stopped");
    tmux_.typeLine("fg");
    // The editor's screen is drawn anew over the shell's lines.
    EXPECT_TRUE(waitUntil([&] { return tmux_.screen().find("Stopped") == std::string::npos; }));
    EXPECT_NE(tmux_.screen().find("EDIT VELMIR"), std::string::npos) << tmux_.screen();
    tmux_.typeLine("F 0010 0011 33");
    forgetStatus();
    tmux_.typeLine(".");
    EXPECT_EQ(statusAfter(), "0\n");
    EXPECT_EQ(board().substr(0x10, 3), "\x33\x33\xFF");
}

TEST_F(TerminalContract, TerminatingSignalsRestoreTheTerminal) {
    struct Case {
        std::string command;
        std::string ready;
        int signal;
        std::string status;
    };
    const Case cases[] = {
        {Binedit + " f.bin", ">File length", SIGQUIT, "131\n"},
        {Binedit + " f.bin", ">File length", SIGUSR1, "138\n"},
        {"env VLOAD_PORT=sim:board.bin VLOAD_TRACE=trace.txt " + Vload2 + " /", "VELMIR>", SIGQUIT,
         "131\n"},
        {"env VLOAD_PORT=sim:board.bin VLOAD_TRACE=trace.txt " + Vload2 + " /", "VELMIR>", SIGUSR1,
         "138\n"},
        {Hexconv, "HEX file name", SIGUSR2, "140\n"},
    };
    startShell();
    tmux_.typeLine("stty -a >| before.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command + " " + std::to_string(c.signal));
        unlink(dir_.file("trace.txt").c_str());
        forgetPid();
        tmux_.typeLine("clear; sh run.sh " + c.command);
        tmux_.waitFor(c.ready);
        forgetStatus();
        if (c.signal == SIGQUIT)
            tmux_.keys("'C-\\'");
        else
            kill(pid(), c.signal);
        EXPECT_EQ(statusAfter(), c.status);
        tmux_.typeLine("stty -a >| after.txt");
        ASSERT_TRUE(waitUntil([&] { return !readFile(dir_.file("after.txt")).empty(); }));
        EXPECT_EQ(readFile(dir_.file("after.txt")), readFile(dir_.file("before.txt")));
        unlink(dir_.file("after.txt").c_str());
        // The loader released the board on its way out.
        if (c.command.find("vload") != std::string::npos) {
            EXPECT_TRUE(readFile(dir_.file("trace.txt")).ends_with("C 04\nW 41\n"));
        }
    }
}

TEST_F(TerminalContract, AHangUpEndsEveryProgramByItsSignal) {
    struct Case {
        std::string command;
        std::string ready;
    };
    const Case cases[] = {
        {Binedit + " f.bin", ">File length"},
        {"env VLOAD_PORT=sim:board.bin " + Vload2 + " /", "VELMIR>"},
        {Hexconv, "HEX file name"},
    };
    startShell();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        forgetPid();
        tmux_.typeLine("clear; sh run.sh " + c.command);
        tmux_.waitFor(c.ready);
        forgetStatus();
        kill(pid(), SIGHUP);
        EXPECT_EQ(statusAfter(), "129\n");
    }
}

TEST_F(TerminalContract, ADownloadRunsAsABackgroundJob) {
    writeFile(dir_.file("rom.bin"), std::string(300, '\x42'));
    startShell();
    tmux_.typeLine("VLOAD_PORT=sim:board.bin " + Vload2 + " rom.bin o &");
    tmux_.typeLine("wait %1");
    EXPECT_TRUE(waitUntil([&] { return tmux_.screen().find("012CH BYTE") != std::string::npos; }))
        << tmux_.screen();
    forgetStatus();
    tmux_.typeLine("wait");
    EXPECT_EQ(statusAfter(), "0\n");
    EXPECT_EQ(tmux_.screen().find("Stopped"), std::string::npos) << tmux_.screen();
    EXPECT_EQ(board().substr(0, 301), std::string(300, '\x42') + "\xFF");
}

TEST_F(TerminalContract, On24RowsThePromptAndTheEditorsCursorStayVisible) {
    std::string image;
    for (int i = 0; i < 0x400; ++i) image.push_back(static_cast<char>(i));
    writeFile(dir_.file("f.bin"), image);
    startShell(80, 24);
    tmux_.typeLine("clear; " + Binedit + " f.bin");
    tmux_.waitFor(">File length");
    tmux_.typeLine("D 0,1FF");
    tmux_.waitFor("0001F0");
    tmux_.keys("C");
    EXPECT_EQ(tmux_.waitForCursor("3,23"), "3,23");
    std::string shown = tmux_.screen();
    EXPECT_NE(shown.find("\n==C\n"), std::string::npos) << shown;

    tmux_.keys("' 0,2' Enter 'E 100' Enter");
    shown = tmux_.waitFor("000270");
    EXPECT_EQ(shown.substr(0, 8), "000100  ") << shown;
    EXPECT_EQ(tmux_.waitForCursor("8,0"), "8,0");
    tmux_.keys("Down Down");
    EXPECT_EQ(tmux_.waitForCursor("8,2"), "8,2");
    tmux_.keys("Escape");

    // A resize at the prompt redraws the window holding the prompt at once.
    tmux_.resize(80, 20);
    EXPECT_EQ(tmux_.waitForCursor("2,19"), "2,19");
    EXPECT_TRUE(tmux_.screen().ends_with("\n==\n")) << tmux_.screen();
    tmux_.typeLine("q");
}

// Any key turns a help page: an extended key is one press, not two, and a key the PC has no code
// for (F12 here is one, Ctrl-Up another) is a press too. Alt-X is ESC and x to a terminal, two
// keys, as an ESC typed ahead before an x must be.
TEST_F(TerminalContract, OneKeyPressTurnsOneHelpPage) {
    startShell();
    for (const char* key : {"Down", "F12", "C-Up"}) {
        SCOPED_TRACE(key);
        tmux_.typeLine(std::string("clear; ") + Vload2);
        tmux_.waitFor("Version 2.2(P)");
        tmux_.keys(key);
        std::string shown = tmux_.waitFor("MAX 8K BYTE");
        EXPECT_NE(shown.find("MAX 8K BYTE"), std::string::npos) << shown;
        // Had the key counted twice, the last page would have followed at once and the loader's
        // status would be in before this point; the status that comes must be the one F5 brings.
        forgetStatus();
        tmux_.keys("F5");
        EXPECT_NE(tmux_.waitFor("MAX 32K BYTE").find("MAX 32K BYTE"), std::string::npos);
        EXPECT_EQ(statusAfter(), "0\n");
    }
    tmux_.typeLine("clear; " + Vload2);
    tmux_.waitFor("Version 2.2(P)");
    forgetStatus();
    tmux_.keys("M-x");
    EXPECT_EQ(statusAfter(), "0\n");
    EXPECT_NE(tmux_.screen().find("MAX 32K BYTE"), std::string::npos) << tmux_.screen();
}

TEST_F(TerminalContract, ATerminalWithoutCursorAddressingGetsTheStream) {
    startShell();
    tmux_.typeLine("clear; TERM=dumb " + Binedit + " f.bin");
    std::string shown = tmux_.waitFor(">File length");
    EXPECT_NE(shown.find("the full-screen editor needs a real terminal"), std::string::npos)
        << shown;
    tmux_.typeLine("C 0,2");
    shown = tmux_.waitFor("0006");
    EXPECT_NE(shown.find("\n==C 0,2\n0006\n=="), std::string::npos) << shown;
    forgetStatus();
    tmux_.typeLine("q");
    EXPECT_EQ(statusAfter(), "0\n");
}

TEST_F(TerminalContract, ArrowsAndEscTypedAheadAreTheKeysTheyWere) {
    writeFile(dir_.file("g.bin"), std::string("\x01\x02\x03", 3) + std::string(0x3D, '\0'));
    writeFile(dir_.file("pause.sh"), "echo XYZZY; sleep 1\n");
    startShell();
    // Typed before binedit takes the terminal, which still sends the normal-mode arrows.
    tmux_.typeLine("clear; sleep 1; " + Binedit + " g.bin");
    tmux_.typeLine("E 0");
    tmux_.keys("Down Down 5 5 Escape");
    tmux_.typeLine("C 0,3");
    std::string shown = tmux_.waitFor("==C 0,3\n0006\n");
    EXPECT_NE(shown.find("==C 0,3\n0006\n"), std::string::npos) << shown;

    // Typed while a started program has the terminal.
    tmux_.typeLine(". /bin/sh pause.sh");
    tmux_.waitFor("XYZZY");
    tmux_.typeLine("E 0");
    tmux_.keys("Down 6 6 Escape");
    tmux_.typeLine("C 0,1F");
    shown = tmux_.waitFor("006C");
    EXPECT_NE(shown.find("==C 0,1F\n006C\n"), std::string::npos) << shown;
    forgetStatus();
    tmux_.typeLine("q");
    EXPECT_EQ(statusAfter(), "0\n");
    EXPECT_EQ(readFile(dir_.file("g.bin")), std::string("\x01\x02\x03", 3) + std::string(13, '\0') +
                                                "\x66" + std::string(15, '\0') + "\x55" +
                                                std::string(31, '\0'));
}

TEST_F(TerminalContract, TerminfoPaddingNeverShowsAsText) {
    startShell();
    tmux_.typeLine("clear; TERM=vt100 VLOAD_PORT=sim:board.bin " + Vload2 + " /");
    std::string shown = tmux_.waitFor("VELMIR>");
    EXPECT_EQ(shown.find("$<"), std::string::npos) << shown;
    forgetStatus();
    tmux_.typeLine(".");
    EXPECT_EQ(statusAfter(), "0\n");
    tmux_.typeLine("clear; TERM=vt100 " + Binedit + " f.bin");
    tmux_.waitFor(">File length");
    tmux_.typeLine("E 0");
    shown = tmux_.waitFor("000000  01 02 03");
    EXPECT_EQ(shown.find("$<"), std::string::npos) << shown;
    EXPECT_EQ(shown.substr(0, 8), "000000  ") << shown;
    EXPECT_EQ(tmux_.waitForCursor("8,0"), "8,0");
    tmux_.keys("Escape");
    forgetStatus();
    tmux_.typeLine("q");
    EXPECT_EQ(statusAfter(), "0\n");
}

TEST_F(TerminalContract, HelpPagesIntoAPipeWaitForNoKey) {
    startShell();
    forgetStatus();
    tmux_.typeLine(Vload2 + " | cat >| help.txt");
    EXPECT_EQ(statusAfter(), "0\n");
    const std::string help = readFile(dir_.file("help.txt"));
    EXPECT_NE(help.find("MAX 8K BYTE"), std::string::npos) << help;
    EXPECT_NE(help.find("MAX 32K BYTE"), std::string::npos) << help;
}

// Ctrl Z and fg, over and over, when the program is not alone in its job (under make, under a
// shell script): every round stops it once and brings it back drawn anew and working.
TEST_F(TerminalContract, CtrlZAndFgUnderMakeAndAScriptInEveryState) {
    ASSERT_EQ(truncate(dir_.file("f.bin").c_str(), 64 << 20), 0);  // a dump that runs for a while
    struct Case {
        std::string command;
        std::string ready;
        std::vector<std::string> enter;  // keys that bring the program to the state
        std::string shownAgain;          // on the screen after fg
        std::string leave;               // keys (tmux names) that bring it back to its prompt
        std::vector<std::string> finish;
        std::string done;
    };
    const Case cases[] = {
        {Binedit + " f.bin", ">File length", {}, "==", "", {"C 0,2", "q"}, "0006"},
        {Binedit + " f.bin",
         ">File length",
         {"E 0"},
         "000000  01 02 03",
         "Escape",
         {"C 0,2", "q"},
         "0006"},
        {Binedit + " f.bin",
         ">File length",
         {"D 0,3FFFFFF"},
         "  00 00 00",
         "Escape",
         {"C 0,2", "q"},
         "0006"},
        {"env VLOAD_PORT=sim:board.bin " + Vload2 + " /",
         "VELMIR>",
         {},
         "VELMIR>",
         "",
         {"F 0000 0000 77", "."},
         "Byte"},
        {Hexconv,
         "HEX file name",
         {},
         "HEX file name",
         "",
         {"in.hex", "out.bin", "I"},
         "Convert complete"},
    };
    const char* launchers[] = {"make -s -f job.mk", "sh job.sh"};
    startShell();
    for (const Case& c : cases) {
        writeFile(dir_.file("job.mk"), "job:\n\t" + c.command + "\n");
        writeFile(dir_.file("job.sh"), c.command + "\n");
        for (const char* launcher : launchers) {
            SCOPED_TRACE(std::string(launcher) + ": " + c.command + " " +
                         (c.enter.empty() ? "" : c.enter[0]));
            tmux_.typeLine(std::string("clear; ") + launcher);
            tmux_.waitFor(c.ready);
            for (const std::string& line : c.enter) tmux_.typeLine(line);
            tmux_.waitFor(c.shownAgain);
            for (int round = 0; round < 3; ++round) {
                tmux_.keys("C-z");
                ASSERT_NE(tmux_.waitFor("Stopped").find("Stopped"), std::string::npos);
                tmux_.typeLine("fg");
                ASSERT_TRUE(waitUntil([&] {
                    std::string shown = tmux_.screen();
                    return shown.find("Stopped") == std::string::npos &&
                           shown.find(c.shownAgain) != std::string::npos;
                })) << "round "
                    << round << "\n"
                    << tmux_.screen();
            }
            if (!c.leave.empty()) tmux_.keys(c.leave);
            forgetStatus();
            for (const std::string& line : c.finish) tmux_.typeLine(line);
            EXPECT_NE(tmux_.waitFor(c.done).find(c.done), std::string::npos) << tmux_.screen();
            EXPECT_EQ(statusAfter(), "0\n");
        }
    }
    EXPECT_EQ(board().substr(0, 2), "\x77\xFF");
}

// Closing the window at a prompt: the read from the hung-up terminal and the SIGHUP race, and
// whichever comes first, the program ends with 129.
TEST_F(TerminalContract, ClosingTheWindowAtAPromptEndsWith129) {
    const std::string commands[] = {Binedit + " f.bin",
                                    "env VLOAD_PORT=sim:board.bin " + Vload2 + " /", Hexconv};
    const std::string ready[] = {">File length", "VELMIR>", "HEX file name"};
    for (int i = 0; i < 3; ++i) {
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(commands[i] + " round " + std::to_string(round));
            unlink(dir_.file("st").c_str());
            // The wrapper outlives the hang-up (a trap, unlike an ignored signal, is not
            // inherited).
            writeFile(dir_.file("wrap.sh"), "trap : HUP\n" + commands[i] + "\necho $? > st\n");
            testsupport::Tmux window(dir_.path());
            window.start("sh wrap.sh");
            window.waitFor(ready[i]);
            window.hangUp();
            ASSERT_TRUE(waitUntil([&] { return !readFile(dir_.file("st")).empty(); }));
            EXPECT_EQ(readFile(dir_.file("st")), "129\n");
        }
    }
}

}  // namespace
