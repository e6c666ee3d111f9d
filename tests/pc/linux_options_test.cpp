/*
 * Checks that takeLinuxOptions pulls double-dash options out of a command line wherever they
 * stand, leaving the other words in order for the DOS-style parser. It returns the words left,
 * each option met with its value, and an error text, and has and value query the options met.
 * answerCommonOptions turns that result into output and an exit status. The status is none when
 * the program should go on, 0 after help or version, 2 for a refused option and 1 when standard
 * output fails.
 */
#include "pc/linux_options.h"

#include <gtest/gtest.h>

#include <array>
#include <sstream>

namespace {

// --help and --version, and two options of the kind a program may add: a switch and a value.
constexpr std::array<pc::KnownLinuxOption, 4> Known{pc::HelpOption, pc::VersionOption,
                                                    pc::KnownLinuxOption{"--strict"},
                                                    pc::KnownLinuxOption{"--fill", true}};

using Words = std::vector<std::string>;
using Given = std::vector<std::pair<std::string, std::string>>;

// given lists each option in the order met with its value, empty for a switch; error stays empty
// when the line is accepted.
struct Case {
    Words line;
    Words dosWords;
    Given given;
    std::string error;
};

TEST(LinuxOptions, AreTakenOutWhereverTheyStandAndLeaveTheDosWords) {
    // Only a word starting with two dashes is an option, and its name must match exactly in case
    // and length. A value after "=" is taken even when empty, while --fill as the last word has no
    // value and is refused.
    const Case cases[] = {
        {{"F.HEX", "H", "0100", "E", "-02"}, {"F.HEX", "H", "0100", "E", "-02"}, {}, ""},
        {{"--help", "F.HEX", "H"}, {"F.HEX", "H"}, {{"--help", ""}}, ""},
        {{"F.HEX", "--strict", "H", "--version"},
         {"F.HEX", "H"},
         {{"--strict", ""}, {"--version", ""}},
         ""},
        // A value in the next word or after "="; the value word is not a DOS word.
        {{"F.HEX", "--fill", "FF", "H"}, {"F.HEX", "H"}, {{"--fill", "FF"}}, ""},
        {{"--fill=00", "F.HEX"}, {"F.HEX"}, {{"--fill", "00"}}, ""},
        {{"--fill="}, {}, {{"--fill", ""}}, ""},
        // Single-dash words, the delay options and a lone "-" are DOS words.
        {{"/", "-", "-05", "-x", "-help"}, {"/", "-", "-05", "-x", "-help"}, {}, ""},
        // "--" ends the options; it is not a DOS word itself.
        {{"--strict", "--", "--help", "-05"}, {"--help", "-05"}, {{"--strict", ""}}, ""},
        {{"--"}, {}, {}, ""},
        {{"F.HEX", "--frobnicate", "H"}, {"F.HEX"}, {}, "unknown option '--frobnicate'"},
        {{"---"}, {}, {}, "unknown option '---'"},
        {{"--HELP"}, {}, {}, "unknown option '--HELP'"},
        {{"--hel"}, {}, {}, "unknown option '--hel'"},
        {{"--bad=1"}, {}, {}, "unknown option '--bad'"},
        {{"F.HEX", "--fill"}, {"F.HEX"}, {}, "option '--fill' needs a value"},
        {{"--help=yes"}, {}, {}, "option '--help' takes no value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.line));
        const pc::LinuxOptions options = pc::takeLinuxOptions(c.line, Known);
        EXPECT_EQ(options.error, c.error);
        // The words left are compared only for an accepted line, but given is always compared, and
        // every refused line here expects it empty.
        if (c.error.empty()) {
            EXPECT_EQ(options.words, c.dosWords);
        }
        EXPECT_EQ(options.given, c.given);
    }
}

TEST(LinuxOptions, TheLastValueGivenCounts) {
    const pc::LinuxOptions options =
        pc::takeLinuxOptions({"--fill", "00", "x", "--fill=FF"}, Known);
    EXPECT_TRUE(options.has("--fill"));
    EXPECT_FALSE(options.has("--strict"));
    EXPECT_EQ(options.value("--fill"), "FF");
    EXPECT_EQ(options.value("--strict"), std::nullopt);
}

struct Answer {
    std::optional<int> status;
    std::string out;
    std::string err;
};

// Runs answerCommonOptions with the name prog and the usage text "usage\n", keeping its status and
// both streams.
Answer answer(const Words& line) {
    std::ostringstream out, err;
    Answer a;
    a.status =
        pc::answerCommonOptions(pc::takeLinuxOptions(line, Known), "prog", "usage\n", out, err);
    a.out = out.str();
    a.err = err.str();
    return a;
}

TEST(LinuxOptions, HelpVersionAndErrorsAnswerForEveryProgramAlike) {
    // Help wins over version when both are given, so out holds the usage alone.
    Answer help = answer({"x", "--help", "--version"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out, "usage\n");
    EXPECT_EQ(help.err, "");

    Answer version = answer({"--version", "x"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "prog (VELMIR tools) " + std::string(pc::toolVersion()) + "\n");

    // An unknown option is refused even beside --help, so that a typing error is never missed.
    Answer unknown = answer({"--help", "--colour"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.out, "");
    EXPECT_EQ(unknown.err, "prog: unknown option '--colour'; try 'prog --help'\n");

    // No status means the program goes on, and nothing is written to either stream.
    Answer none = answer({"F.HEX", "--strict"});
    EXPECT_EQ(none.status, std::nullopt);
    EXPECT_EQ(none.out + none.err, "");
}

TEST(LinuxOptions, AHelpThatCannotBeWrittenFails) {
    std::ostringstream out, err;
    // The badbit makes writing the usage fail, so the status is 1 and the failure is reported on
    // err.
    out.setstate(std::ios::badbit);
    EXPECT_EQ(pc::answerCommonOptions(pc::takeLinuxOptions({"--help"}, Known), "prog", "usage\n",
                                      out, err),
              1);
    EXPECT_EQ(err.str(), "prog: standard output could not be written\n");
}

}  // namespace
