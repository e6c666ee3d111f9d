// The /P survey of the three builds against printer-port tables given through VLOAD_LPT_TABLE.
#include <gtest/gtest.h>

#include "tests/loader/expected_screens.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::readFile;

// The builds in order; Builds[b] pairs with Case::printer[b] and with the "VLOAD" + (b + 1) label
// in the trace.
const char* const Builds[] = {VLOAD1_PATH, VLOAD2_PATH, VLOAD3_PATH};

const std::string Header = "** INITIALIZE PRINTER ADAPTER **\n   PRINTER CARDS ON COMPUTER \n";
// In the cases 03BC is listed only from slot 1, 0378 from slots 1 and 2, and 0278 from any of the
// three slots.
const std::string Mono1 = " :1 Monochrome Display and Printer Adapter (VLD1)\n";
const std::string Lpt1At1 = " :1 Printer Adapter 1 (VLD2)\n";
const std::string Lpt2At1 = " :1 Printer Adapter 2 (VLD3)\n";
const std::string Lpt1At2 = " :2 Printer Adapter 1 (VLD2)\n";
const std::string Lpt2At2 = " :2 Printer Adapter 2 (VLD3)\n";
const std::string Lpt2At3 = " :3 Printer Adapter 2 (VLD3)\n";

// The start-up box and SelectDelay's empty line, which come before the survey.
std::string startUp() {
    // Every survey run's screen starts with this, so the expected output is startUp() + Header +
    // the list.
    return loadertest::startUpBanner() + "\n";
}

// Each instance owns a fresh temporary directory with its own board file, so cases never see each
// other's board or trace.
struct Survey {
    testsupport::TempDir dir;
    std::string memory;

    // The board starts with a pattern, so that a survey that disturbed it would show.
    Survey() {
        // The char cast keeps the low byte, so the pattern repeats every 256 bytes; for example i
        // = 37 stores 259 mod 256 = 3.
        for (int i = 0; i < 65536; ++i) memory.push_back(static_cast<char>(i * 7));
        testsupport::writeFile(dir.file("board.bin"), memory);
    }
    // An empty port selects the simulated board in this directory. The trace file receives each
    // port request the build makes. The table reaches the program only through VLOAD_LPT_TABLE.
    testsupport::ProgramRun run(const char* build, const std::string& table,
                                const std::string& sw = "/P", const std::string& port = "") {
        testsupport::ProgramCall call{
            build,
            {sw},
            "",
            {{"VLOAD_LPT_TABLE", table},
             {"VLOAD_PORT", port.empty() ? "sim:" + dir.file("board.bin") : port},
             {"VLOAD_TRACE", dir.file("trace.txt")}},
            dir.path()};
        return testsupport::runProgram(call);
    }
};

TEST(PrinterSurvey, ListsTheStandardPortsAndInitialisesTheBuildsOwn) {
    // The printer number is the zero-based slot of the build's own adapter, when that adapter sits
    // on a listed slot. For "0278,03BC,0000", VLOAD3 finds 0278 in slot 1 and initialises printer
    // 0.
    struct Case {
        const char* table;
        int printer[3];  // the printer each build initialises, -1 for none
        std::string list;
    } cases[] = {
        {"0378,0000,0000", {-1, 0, -1}, Lpt1At1},
        {"03BC,0378,0278", {0, 1, 2}, Mono1 + Lpt1At2 + Lpt2At3},
        {"0378,0378,0000", {-1, 1, -1}, Lpt1At1 + Lpt1At2},  // the later slot wins
        {"0278,0278,0278", {-1, -1, 2}, Lpt2At1 + Lpt2At2 + Lpt2At3},
        {"0000,03BC,0378", {-1, -1, -1}, ""},  // off their standard slots: neither listed nor used
        {"0000,0000,03BC", {-1, -1, -1}, ""},
        {"0278,03BC,0000", {-1, -1, 0}, Lpt2At1},
        {"0000,0000,0000", {-1, -1, -1}, ""},
        {"1234,0379,0277", {-1, -1, -1}, ""},
    };
    for (const auto& c : cases) {
        for (int b = 0; b < 3; ++b) {
            SCOPED_TRACE(std::string(c.table) + " VLOAD" + std::to_string(b + 1));
            Survey s;
            auto r = s.run(Builds[b], c.table);
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.out, startUp() + Header + c.list);
            std::string request =
                c.printer[b] < 0 ? "" : "I " + std::to_string(c.printer[b]) + "\nC 08\nC 0C\n";
            EXPECT_EQ(readFile(s.dir.file("trace.txt")), request);
            // The board must come back byte for byte, so the survey's requests leave the memory
            // image untouched.
            EXPECT_TRUE(readFile(s.dir.file("board.bin")) == s.memory);
        }
    }
}

TEST(PrinterSurvey, EverySwitchStartingWithPRunsIt) {
    // Only the leading P matters, in either case and with any tail.
    for (const char* sw : {"/p", "/PRINT", "/print"}) {
        Survey s;
        auto r = s.run(VLOAD2_PATH, "0378,0000,0000", sw);
        EXPECT_EQ(r.status, 0) << sw;
        EXPECT_EQ(r.out, startUp() + Header + Lpt1At1) << sw;
    }
}

TEST(PrinterSurvey, AnUnreachableAdapterIsReportedAfterTheList) {
    Survey s;
    // The directory does not exist, so the simulated board cannot be reached.
    std::string port = "sim:" + s.dir.file("no/such/dir/board.bin");
    auto r = s.run(VLOAD3_PATH, "03BC,0378,0278", "/P", port);
    EXPECT_EQ(r.status, 1);
    // The whole list is printed before the failure is reported.
    EXPECT_EQ(r.out, startUp() + Header + Mono1 + Lpt1At2 + Lpt2At3);
    EXPECT_TRUE(
        r.err.starts_with("vload3: printer 2 not initialised: cannot reach the simulated "
                          "board "))
        << r.err;
    // The only newline is the last character, so the report is exactly one line.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    // The failed initialisation leaves no request in the trace.
    EXPECT_EQ(readFile(s.dir.file("trace.txt")), "");

    // A build that makes no request has nothing to report.
    auto quiet = s.run(VLOAD1_PATH, "0000,0378,0000", "/P", port);
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.out, startUp() + Header + Lpt1At2);
}

}  // namespace
