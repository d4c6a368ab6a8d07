/*
 * Checks how amplitude, voltage, current and power limits travel between --limit, parameter files
 * and the file that --write-param produces. Most tests compare that file byte for byte with the
 * default design's text, followed by the switches and the expected limits section. DefaultFile
 * makes the first part by running the program, so it must succeed before the comparisons mean
 * anything. Refused input is checked by its exact message, its exit status and the absence of
 * output files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/run_cli.h"
#include "support/temp_dir.h"

namespace {

using korvanel::testing::ReadBytes;
using korvanel::testing::RunCli;
using korvanel::testing::TempDir;
using korvanel::testing::WriteBytes;
using Result = korvanel::testing::CliResult;

// The default design's 24 lines, the first 600 bytes --write-param writes.
std::string DefaultFile(const TempDir& dir) {
    // The file goes into the caller's folder under this name, so a test must not use
    // defaults.param for anything else.
    const std::string path = dir / "defaults.param";
    const Result r = RunCli("--write-param " + path);
    EXPECT_EQ(r.status, 0) << r.err;
    // substr gives a shorter string, not an error, when the file is shorter than 600 bytes; the
    // first test therefore asserts the length.
    return ReadBytes(path).substr(0, 600);
}

// What --write-param writes after them before any limits: the default switches.
const std::string kSwitches = "[switches]\nCompensator=0\nLowUp=0\nZobel=0\nRange=1-1000\n";

TEST(CliLimitsTest, LimitsAreWrittenAfterTheUnchangedLines) {
    TempDir dir;
    const std::string defaults = DefaultFile(dir);
    ASSERT_EQ(defaults.size(), 600u);
    const std::string path = dir / "limits.param";
    // In any order and syntax; a later --limit wins, an empty one clears.
    const Result r = RunCli("--limit Vline=2 --limit=Vamp=28.284271247461902 --limit Xmax=0.5e1 --limit Vline= "
                            "--limit Pe=80 --limit Pe=0 --write-param " + path);
    ASSERT_EQ(r.status, 0) << r.err;
    // Xmax comes before Vamp although the command line gave Vamp first: the file has a fixed
    // order. 0.5e1 is rewritten as 5, and the long voltage keeps all its digits. Vline and Pe were
    // set and then cleared, so neither leaves a line.
    EXPECT_EQ(ReadBytes(path), defaults + kSwitches + "[limits]\nXmax=5\nVamp=28.284271247461902\n");
    // Limits set and cleared again: no limits section at all.
    ASSERT_EQ(RunCli("--limit Iamp=3 --limit Iamp= --write-param " + path).status, 0);
    EXPECT_EQ(ReadBytes(path), defaults + kSwitches);
}

TEST(CliLimitsTest, ParameterFileLimitsComeFirstAndLimitOverrides) {
    TempDir dir;
    const std::string defaults = DefaultFile(dir);
    const std::string with = dir / "with.param", plain = dir / "plain.param", out = dir / "out.param";
    // Windows line ends, blank lines around the section, Pe ahead of Iamp and no switches section
    // must all be accepted. The output then uses plain line ends and the fixed order.
    WriteBytes(with, defaults + "\r\n[limits]\r\nPe=120\r\nIamp=7.5\r\n\r\n");
    // Free text after the 24 values is tolerated on reading and is not copied to the output.
    WriteBytes(plain, defaults + "remark after the values\n");
    const struct {
        std::string args;
        std::string written_after;  // what follows the 24 lines and the switches in --write-param's file
    } cases[] = {
        {"--param " + with, "[limits]\nIamp=7.5\nPe=120\n"},
        {"--limit Iamp= --limit Xmax=4 --param " + with, "[limits]\nXmax=4\nPe=120\n"},  // after --param, wherever given
        {"--param " + with + " --limit Pe=0 --limit Iamp=0", ""},
        {"--param " + plain + " --limit Vamp=20", "[limits]\nVamp=20\n"},
        // The reference's limits are its own.
        {"--reference " + with, ""},
    };
    // All cases write to the same path, so each run must also replace the previous result
    // completely.
    for (const auto& c : cases) {
        const Result r = RunCli(c.args + " --write-param " + out);
        ASSERT_EQ(r.status, 0) << c.args << ": " << r.err;
        EXPECT_EQ(ReadBytes(out), defaults + kSwitches + c.written_after) << c.args;
    }
    // The file written keeps its limits through another run, byte for byte.
    ASSERT_EQ(RunCli("--param " + with + " --write-param " + out).status, 0);
    // The first output becomes the next input. Unlike the file written by hand above, it has a
    // switches section ahead of the limits, so this also shows that the two are read together.
    const std::string once = ReadBytes(out);
    ASSERT_EQ(RunCli("--param " + out + " --write-param " + (dir / "again.param")).status, 0);
    EXPECT_EQ(ReadBytes(dir / "again.param"), once);
}

TEST(CliLimitsTest, BadLimitsWriteNothing) {
    TempDir dir;
    // Each run below names these same two files, so one check at the end covers them all.
    const std::string never_param = dir / "never.param", never_csv = dir / "never.csv";
    const std::string outputs = " --write-param " + never_param + " --csv " + never_csv;
    // Usage errors: status 2, one line.
    const struct {
        const char* args;
        const char* message;
    } usage[] = {
        {"--limit", "option --limit needs a value"},
        {"--limit Xmax", "--limit expects NAME=VALUE, got 'Xmax'"},
        {"--limit Sd=3", "unknown limit 'Sd' in --limit (Xmax, Vamp, Iamp, Pe, Vline)"},
        {"--limit xmax=3", "unknown limit 'xmax' in --limit (Xmax, Vamp, Iamp, Pe, Vline)"},
        {"--limit Xmax=-1", "--limit Xmax=-1: the value must be a number above 0 in mm, or 0 or nothing to clear the limit"},
        {"--limit Vamp=5V", "--limit Vamp=5V: the value must be a number above 0 in V, or 0 or nothing to clear the limit"},
        {"--limit Pe=1,5", "--limit Pe=1,5: the value must be a number above 0 in W, or 0 or nothing to clear the limit"},
        {"--limit Iamp=1e", "--limit Iamp=1e: the value must be a number above 0 in A, or 0 or nothing to clear the limit"},
        {"--limit Iamp=inf", "--limit Iamp=inf: the value must be a number above 0 in A, or 0 or nothing to clear the limit"},
        {"--limit Vline=nan", "--limit Vline=nan: the value must be a number above 0 in V, or 0 or nothing to clear the limit"},
    };
    // The cases pin down strict parsing: names are case-sensitive, and the whole text must be a
    // finite number. "5V", "1,5" and "1e" begin with valid digits and are still refused.
    for (const auto& c : usage) {
        const Result r = RunCli(outputs + " " + c.args);  // last: a missing value takes no output's name
        EXPECT_EQ(r.status, 2) << c.args;
        // The whole of standard error is compared, so a second line or a different wording fails
        // as well.
        EXPECT_EQ(r.err, std::string("korvanel-cli: ") + c.message + "\n") << c.args;
    }
    // A file whose section is wrong: status 1, the file, line and reason.
    const std::string bad = dir / "bad.param";
    WriteBytes(bad, DefaultFile(dir) + "[limits]\nXmax=5\nXmax=6\n");
    for (const char* option : {"--param ", "--reference "}) {
        // An Xmax on the command line does not rescue the file: the section has to be valid before
        // anything may override it.
        const Result r = RunCli(option + bad + " --limit Xmax=3" + outputs);
        EXPECT_EQ(r.status, 1) << option;
        EXPECT_EQ(r.err, "korvanel-cli: Invalid input (" + bad + ", line 27): Xmax is given twice\n") << option;
    }
    EXPECT_FALSE(std::filesystem::exists(never_param));
    EXPECT_FALSE(std::filesystem::exists(never_csv));
}

TEST(CliLimitsTest, HelpNamesEveryLimit) {
    const Result r = RunCli("--help");
    ASSERT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("--limit NAME=VALUE"), std::string::npos);
    for (const char* line : {"Xmax  mm linear one-way peak excursion of the cone", "Vamp  V  amplifier clip voltage",
                             "Iamp  A  amplifier current limit", "Pe    W  thermal power handling",
                             "Vline V  clip level of the equaliser stages"}) {
        // The text is searched with its exact spacing, so realigning the help's columns means
        // changing these strings too.
        EXPECT_NE(r.out.find(line), std::string::npos) << line;
    }
}

}  // namespace
