#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "support/run_cli.h"
#include "support/temp_dir.h"

namespace {

using korvanel::testing::Lines;
using korvanel::testing::Listing;
using korvanel::testing::ReadBytes;
using korvanel::testing::RunCli;
using korvanel::testing::TempDir;
using Result = korvanel::testing::CliResult;

std::vector<std::string> TextCells(const std::string& line) {
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = line.find(',', start);
        cells.push_back(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) return cells;
        start = comma + 1;
    }
}

// Column `k` of every line after the header.
std::vector<std::string> Column(const std::vector<std::string>& lines, std::size_t k) {
    std::vector<std::string> column;
    for (std::size_t i = 1; i < lines.size(); ++i) column.push_back(TextCells(lines[i]).at(k));
    return column;
}

// Each step's column is, to the last digit, the curve of a run with the
// step's value typed with --set (or set with --limit): the header's value
// text is the one typed.
TEST(CliStepTest, EachColumnIsARunWithTheValueSet) {
    struct Case {
        const char* step;
        const char* curve;  // as --export names it
        const char* setter;  // --set or --limit
        const char* unit;    // of the header
        std::size_t steps;
    };
    const Case cases[] = {
        {"Vbx=30:50:3", "Spl", "--set", "dB", 3},
        {"Bl=4:16:4:log", "SpeakerX", "--set", "mm", 4},
        {"InputLevel=1:3:2", "AmpI", "--set", "A", 2},
        {"Xmax=2:8:3", "MaxSpl", "--limit", "dB", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        TempDir dir;
        const std::string family = dir / "family.csv";
        const Result r = RunCli(std::string("--compensator --lowup --limit Vamp=30 --step ") + c.step + " --export " +
                                c.curve + "=" + family);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::vector<std::string> lines = Lines(ReadBytes(family));
        ASSERT_EQ(lines.size(), 1002u);
        const std::vector<std::string> header = TextCells(lines[0]);
        ASSERT_EQ(header.size(), c.steps + 1);
        EXPECT_EQ(header[0], "f_Hz");
        const std::string name = std::string(c.step).substr(0, std::string(c.step).find('=') + 1);
        for (std::size_t k = 1; k <= c.steps; ++k) {
            // "Vbx=40_dB": the value between the name and the unit.
            const std::string suffix = std::string("_") + c.unit;
            ASSERT_EQ(header[k].rfind(name, 0), 0u) << header[k];
            ASSERT_EQ(header[k].substr(header[k].size() - suffix.size()), suffix) << header[k];
            const std::string value =
                header[k].substr(name.size(), header[k].size() - name.size() - suffix.size());
            const std::string single = dir / ("single" + std::to_string(k) + ".csv");
            const Result s = RunCli(std::string("--compensator --lowup --limit Vamp=30 ") + c.setter + " " + name +
                                    value + " --export " + c.curve + "=" + single);
            ASSERT_EQ(s.status, 0) << s.err;
            const std::vector<std::string> plain = Lines(ReadBytes(single));
            ASSERT_EQ(plain.size(), 1002u);
            EXPECT_EQ(Column(lines, 0), Column(plain, 0));
            EXPECT_EQ(Column(lines, k), Column(plain, 1)) << header[k];
        }
    }
}

TEST(CliStepTest, SeveralCurvesAreNamedInTheHeader) {
    TempDir dir;
    const std::string all = dir / "all.csv";
    const Result r = RunCli("--step Cms=0.5:1.5:2 --export all=" + all);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> header = TextCells(Lines(ReadBytes(all)).at(0));
    // The twelve curves and the group delay (no limit: no Max SPL or Max Input), two steps each.
    ASSERT_EQ(header.size(), 1u + 13u * 2u);
    EXPECT_EQ(header[1], "Zspkr:Cms=0.5_Ohm");
    EXPECT_EQ(header[2], "Zspkr:Cms=1.5_Ohm");
    EXPECT_EQ(header[15], "ConeVelocity:Cms=0.5_cm_s");
    EXPECT_EQ(header[26], "GroupDelay:Cms=1.5_ms");
}

TEST(CliStepTest, PicturesDrawTheFamily) {
    TempDir dir;
    ASSERT_EQ(RunCli("--show Spl --svg " + dir / "plain.svg").status, 0);
    ASSERT_EQ(RunCli("--show Spl --step Vbx=20:60:5 --svg " + dir / "family.svg").status, 0);
    const std::string plain = ReadBytes(dir / "plain.svg");
    const std::string family = ReadBytes(dir / "family.svg");
    EXPECT_GT(family.size(), plain.size() * 2);
}

TEST(CliStepTest, UsageErrorsWriteNothing) {
    const char* bad[] = {
        "--step Vbox=30:50:3",           // unknown name
        "--step vbx=30:50:3",            // names are exact
        "--step Vbx=30:50:1",            // too few steps
        "--step Vbx=30:50:51",           // too many
        "--step Vbx=30:50:3.5",          // not a whole number
        "--step Vbx=30:50",              // no count
        "--step Vbx=30:50:3:lin",        // only log may follow
        "--step Vbx=30:50:3:log:x",
        "--step Vbx=3x:50:3",            // not a number
        "--step Vbx=30:inf:3",           // not finite
        "--step Vbx=0:50:3:log",         // log needs ends above 0
        "--step Vbx=30:-5:3:log",
        "--step Xmax=-1:5:3",            // a limit is not negative
        "--step Vbx30:50:3",             // no =
        "--step",                        // no value
        "--step Vbx=30:50:3 --tolerance box=2",  // both give the exports a meaning
    };
    for (const char* args : bad) {
        TempDir dir;
        const Result r = RunCli(std::string(args) + " --export Spl=" + dir / "a.csv" + " --png " + dir / "a.png" +
                                " --write-param " + dir / "a.param");
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_FALSE(r.err.empty()) << args;
        EXPECT_TRUE(Listing(dir.path()).empty()) << args;
    }
    // A .frd or .zma file holds one curve: with a step, a usage error before anything is written.
    for (const char* file : {"a.frd", "a.zma"}) {
        TempDir dir;
        const Result r = RunCli("--step Vbx=30:50:3 --export Spl=" + dir / "b.csv" + " --export Zspkr=" + dir / file);
        EXPECT_EQ(r.status, 2) << file;
        EXPECT_TRUE(Listing(dir.path()).empty()) << file;
    }
}

// A step with nothing to show for it is refused rather than passed in
// silence: the design's own outputs keep to the design, not the family.
TEST(CliStepTest, WithoutAnOutputIsAUsageError) {
    TempDir dir;
    const std::string param = dir / "out.param", csv = dir / "curves.csv";
    for (const std::string& extra : std::vector<std::string>{"", " --write-param " + param, " --csv " + csv,
                                                            " --derived", " --limit Xmax=3 --headroom"}) {
        const Result r = RunCli("--step Vbx=30:50:3" + extra);
        EXPECT_EQ(r.status, 2) << extra;
        ASSERT_EQ(Lines(r.err).size(), 1u) << r.err;
        for (const char* named : {"--step", "--export", "--png", "--svg"}) {
            EXPECT_NE(r.err.find(named), std::string::npos) << extra << ": " << named;
        }
        EXPECT_EQ(r.out, "") << extra;
        EXPECT_TRUE(Listing(dir.path()).empty()) << extra;
    }
    // Any one of the step's own outputs is enough.
    for (const std::string& output : {" --export Spl=" + dir / "a.csv", " --png " + dir / "a.png",
                                      " --svg " + dir / "a.svg"}) {
        const Result r = RunCli("--step Vbx=30:50:3" + output);
        EXPECT_EQ(r.status, 0) << output << "\n" << r.err;
    }
}

}  // namespace
