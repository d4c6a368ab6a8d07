/*
 * Runs the command-line program through RunCli and checks how the network and range switches
 * travel between options, parameter files and results. A typical test saves a design with
 * --write-param in its own TempDir, opens or alters that file, and compares the bytes, status or
 * messages of a second run. The parameter lines take the first 600 bytes, so the tests cut there
 * to drop the switches section or to look at it alone. Failing runs are given output paths that
 * must not exist afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/run_cli.h"
#include "support/temp_dir.h"

// The range and network switches saved by --write-param, taken from a
// --param file, and the command line's options winning over the file.
namespace {

using korvanel::testing::ReadBytes;
using korvanel::testing::RunCli;
using korvanel::testing::TempDir;
using korvanel::testing::WriteBytes;
using Result = korvanel::testing::CliResult;

// The arguments are the literal texts of the file, not booleans, and the key order is part of the
// expected bytes: the tests compare whole sections.
std::string Section(const char* compensator, const char* low_up, const char* zobel, const char* range) {
    return std::string("[switches]\nCompensator=") + compensator + "\nLowUp=" + low_up + "\nZobel=" + zobel +
           "\nRange=" + range + "\n";
}

TEST(CliSwitchesTest, WrittenAfterTheUnchangedLinesBeforeTheLimits) {
    TempDir dir;
    const std::string plain = dir / "plain.param", switched = dir / "switched.param";
    ASSERT_EQ(RunCli("--write-param " + plain).status, 0);
    // Each of the 24 parameter lines is 24 characters and a line feed, so 24 * 25 = 600 bytes come
    // before the section header.
    const std::string lines = ReadBytes(plain).substr(0, 600);
    EXPECT_EQ(ReadBytes(plain), lines + Section("0", "0", "0", "1-1000"));
    // The options are typed in another order than the file's keys, which shows that the section's
    // order does not follow the command line.
    const Result r = RunCli("--zobel --range 10-10000 --compensator --limit Xmax=5 --write-param " + switched);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadBytes(switched), lines + Section("1", "0", "1", "10-10000") + "[limits]\nXmax=5\n");
}

TEST(CliSwitchesTest, FileSetsWhatTheCommandLineLeavesOpen) {
    TempDir dir;
    const std::string saved = dir / "saved.param", foreign = dir / "foreign.param", out = dir / "out.param";
    ASSERT_EQ(RunCli("--set Rbx=0.02 --compensator --lowup --range 10-100 --write-param " + saved).status, 0);
    // Same parameter values as the saved file, but free text where the section would start; such
    // text has to be accepted and ignored.
    WriteBytes(foreign, ReadBytes(saved).substr(0, 600) + "remark\n");
    const struct {
        std::string args;
        std::string written;  // the switches section --write-param then writes
    } cases[] = {
        {"--param " + saved, Section("1", "1", "0", "10-100")},
        {"--param " + saved + " --no-lowup --range 100-1000", Section("1", "0", "0", "100-1000")},
        {"--zobel --no-compensator --param " + saved, Section("0", "1", "1", "10-100")},  // wherever given
        {"--param " + saved + " --no-zobel --zobel --lowup --no-lowup", Section("1", "0", "1", "10-100")},  // the last
        {"--param " + foreign, Section("0", "0", "0", "1-1000")},  // no section: the defaults
        {"--param " + foreign + " --lowup", Section("0", "1", "0", "1-1000")},
        {"--reference " + saved, Section("0", "0", "0", "1-1000")},  // the reference's are not the design's
    };
    for (const auto& c : cases) {
        const Result r = RunCli(c.args + " --write-param " + out);
        ASSERT_EQ(r.status, 0) << c.args << ": " << r.err;
        // Only the part after byte 600 is compared, since Rbx and the defaults give different
        // parameter lines among the cases.
        EXPECT_EQ(ReadBytes(out).substr(600), c.written) << c.args;
    }
    // The sweep from the file is the one the saving run's options gave.
    const Result typed = RunCli("--set Rbx=0.02 --compensator --lowup --range 10-100 --csv -");
    const Result opened = RunCli("--param " + saved + " --csv -");
    ASSERT_EQ(opened.status, 0) << opened.err;
    EXPECT_EQ(opened.out, typed.out);
    // The foreign file has the same Rbx, so a difference here can only come from the switches;
    // without it the equality above could hold with switches that were ignored.
    EXPECT_NE(opened.out, RunCli("--param " + foreign + " --csv -").out);
}

// What needs a network switched in takes the file's switches; a file
// without leaves it a usage error, found before anything is written.
TEST(CliSwitchesTest, OptimiseChecksTheFilesSwitches) {
    TempDir dir;
    const std::string saved = dir / "saved.param", foreign = dir / "foreign.param", never = dir / "never.param";
    ASSERT_EQ(RunCli("--lowup --write-param " + saved).status, 0);
    WriteBytes(foreign, ReadBytes(saved).substr(0, 600));
    const std::string optimise = " --optimize fc=28,qt=0.707 --free Rlu2 --series E12 --band 5-500";
    EXPECT_EQ(RunCli("--param " + saved + optimise).status, 0);
    const Result r = RunCli("--param " + foreign + optimise + " --write-param " + never);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "korvanel-cli: --optimize: no network is switched into the chain\n");
    // The file alone would satisfy --optimize; --no-lowup takes its one network out again, so the
    // check has to run on the merged switches.
    EXPECT_EQ(RunCli("--param " + saved + " --no-lowup" + optimise + " --write-param " + never).status, 2);
    EXPECT_FALSE(std::filesystem::exists(never));
}

TEST(CliSwitchesTest, BrokenSectionRefusesTheFileAndWritesNothing) {
    TempDir dir;
    const std::string bad = dir / "bad.param", never = dir / "never.param";
    ASSERT_EQ(RunCli("--write-param " + bad).status, 0);
    WriteBytes(bad, ReadBytes(bad).substr(0, 600) + "[switches]\nLowUp=1\nLowUp=0\n");
    // The --lowup typed here would override the key anyway, yet the file is still refused.
    const Result r = RunCli("--param " + bad + " --lowup --write-param " + never + " --csv -");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "korvanel-cli: Invalid input (" + bad + ", line 27): LowUp is given twice\n");
    EXPECT_TRUE(r.out.empty());
    EXPECT_FALSE(std::filesystem::exists(never));
}

TEST(CliSwitchesTest, HelpSaysTheCommandLineWins) {
    const Result r = RunCli("--help");
    // The second text contains the help's line break and indent, so wrapping that paragraph
    // differently fails this test.
    for (const char* text : {"--no-compensator, --no-lowup, --no-zobel", "win\n                    over the file"}) {
        EXPECT_NE(r.out.find(text), std::string::npos) << text;
    }
}

}  // namespace
