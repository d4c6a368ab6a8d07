#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_cli.h"
#include "support/temp_dir.h"

namespace {

using korvanel::testing::Lines;
using korvanel::testing::ReadBytes;
using korvanel::testing::RunCli;
using korvanel::testing::TempDir;
using Result = korvanel::testing::CliResult;

std::vector<double> NumberCells(const std::string& line) {
    std::vector<double> v;
    std::stringstream ss(line);
    std::string cell;
    while (std::getline(ss, cell, ',')) v.push_back(std::stod(cell));
    return v;
}

// The same seed gives the same bytes whatever the number of threads: the
// report and the exported spread.
TEST(CliToleranceTest, SameSeedSameOutputWithOneOrTwoThreads) {
    TempDir dir;
    const std::string args =
        "--compensator --lowup --tolerance driver-spreads=0,box=2 --distribution gauss --samples 300 --seed 11 "
        "--yield 0.5@20-200 --sensitivity";
    const Result one = RunCli(args + " --threads 1 --export Spl=" + (dir / "one.csv") + " --export all=" + (dir / "all1.csv"));
    const Result two = RunCli(args + " --threads 2 --export Spl=" + (dir / "two.csv") + " --export all=" + (dir / "all2.csv"));
    ASSERT_EQ(one.status, 0) << one.err;
    ASSERT_EQ(two.status, 0) << two.err;
    EXPECT_EQ(one.out, two.out);
    EXPECT_EQ(ReadBytes(dir / "one.csv"), ReadBytes(dir / "two.csv"));
    EXPECT_EQ(ReadBytes(dir / "all1.csv"), ReadBytes(dir / "all2.csv"));
    // all= holds the twelve curves, a block each under its name, then the
    // extra curves that hold values: without a limit, the group delay.
    const auto all = Lines(ReadBytes(dir / "all1.csv"));
    ASSERT_EQ(all.size(), 13u * 1003u);
    EXPECT_EQ(all[0], "# Zspkr");
    EXPECT_EQ(all[9 * 1003], "# Spl");
    EXPECT_EQ(all[12 * 1003], "# GroupDelay");
    EXPECT_EQ(all[12 * 1003 + 1], "f_Hz,nominal,p5,p50,p95,min,max");

    const auto lines = Lines(one.out);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0].rfind("yield\t", 0), 0u);
    EXPECT_EQ(lines[1].rfind("yield_low\t", 0), 0u);
    EXPECT_EQ(lines[2].rfind("yield_high\t", 0), 0u);
    EXPECT_NE(lines[3].find("\tdB/%\t"), std::string::npos);

    // Each row: the percentiles in order between the extremes.
    const auto rows = Lines(ReadBytes(dir / "one.csv"));
    ASSERT_EQ(rows.size(), 1002u);
    ASSERT_EQ(rows[0], "f_Hz,nominal,p5,p50,p95,min,max,phase_nominal,phase_p5,phase_p50,phase_p95,phase_min,phase_max");
    for (std::size_t i = 1; i < rows.size(); i += 50) {
        const auto v = NumberCells(rows[i]);
        ASSERT_EQ(v.size(), 13u);
        EXPECT_LE(v[5], v[2]);
        EXPECT_LE(v[2], v[3]);
        EXPECT_LE(v[3], v[4]);
        EXPECT_LE(v[4], v[6]);
    }

    // Another seed, other samples: the yield, a count, may well come out the same.
    const Result other = RunCli(args + " --seed 12 --export Spl=" + (dir / "other.csv"));
    ASSERT_EQ(other.status, 0) << other.err;
    EXPECT_NE(ReadBytes(dir / "other.csv"), ReadBytes(dir / "one.csv"));
}

TEST(CliToleranceTest, UsageErrorsWriteNothing) {
    TempDir dir;
    const std::string param = dir / "out.param", csv = dir / "spl.csv";
    for (const std::string& args : std::vector<std::string>{
             "--samples 10",
             "--yield 1",
             "--sensitivity",
             "--tolerance R",
             "--tolerance R=101",
             "--tolerance R=-1",
             "--tolerance R=nan",
             "--tolerance Q=1",
             "--tolerance InputLevel=1",
             "--tolerance R=1 --distribution normal",
             "--tolerance R=1 --samples 0",
             "--tolerance R=1 --samples 100001",
             "--tolerance R=1 --seed -1",
             "--tolerance R=1 --threads 0",
             "--tolerance R=1 --yield 0",
             "--tolerance R=1 --yield 1@200-20",
             "--tolerance R=1 --sensitivity=1",
             "--tolerance R=1 --export Spl=" + (dir / "spl.frd"),
             "--tolerance R=1 --export MaxSpl=" + (dir / "maxspl.csv"),
             "--tolerance R=1 --yield 1 --csv -",
             "--tolerance R=1 --step Vbx=20:40:3",
         }) {
        const Result r = RunCli(args + " --write-param " + param + " --export Spl=" + csv);
        EXPECT_EQ(r.status, 2) << args << "\n" << r.err;
        EXPECT_EQ(Lines(r.err).size(), 1u) << r.err;
        EXPECT_EQ(r.out, "") << args;
        EXPECT_FALSE(std::filesystem::exists(param)) << args;
        EXPECT_FALSE(std::filesystem::exists(csv)) << args;
    }
}

// A run with nothing to show for it is refused rather than passed in silence:
// the design's own outputs are no output of the tolerance run.
TEST(CliToleranceTest, WithoutAnOutputIsAUsageError) {
    TempDir dir;
    const std::string param = dir / "out.param", csv = dir / "curves.csv";
    for (const std::string& extra : std::vector<std::string>{"", " --write-param " + param, " --csv " + csv, " --derived"}) {
        const Result r = RunCli("--tolerance R=1 --samples 10" + extra);
        EXPECT_EQ(r.status, 2) << extra;
        ASSERT_EQ(Lines(r.err).size(), 1u) << r.err;
        for (const char* named : {"--export", "--yield", "--sensitivity", "--png", "--svg"}) {
            EXPECT_NE(r.err.find(named), std::string::npos) << named;
        }
        EXPECT_EQ(r.out, "") << extra;
        EXPECT_FALSE(std::filesystem::exists(param));
        EXPECT_FALSE(std::filesystem::exists(csv));
    }
}

// Max SPL and the group delay spread like the twelve: around the design's
// own curve, as a plain export writes it, percentiles between the extremes.
TEST(CliToleranceTest, ExtraCurvesSpreadAroundTheDesignsOwn) {
    TempDir dir;
    // The amplifier's voltage limits Max SPL over much of the range, and Bl moves it there.
    const std::string limit = "--limit Xmax=3 --limit Vamp=10 ";
    ASSERT_EQ(RunCli(limit + "--export MaxSpl=" + (dir / "plain.csv")).status, 0);
    const Result r = RunCli(limit + "--tolerance Bl=10 --samples 200 --export MaxSpl=" + (dir / "maxspl.csv") +
                            " --export all=" + (dir / "all.csv"));
    ASSERT_EQ(r.status, 0) << r.err;
    const auto plain = Lines(ReadBytes(dir / "plain.csv"));
    const auto rows = Lines(ReadBytes(dir / "maxspl.csv"));
    ASSERT_EQ(rows.size(), 1002u);
    ASSERT_EQ(plain.size(), 1002u);
    EXPECT_EQ(rows[0], "f_Hz,nominal,p5,p50,p95,min,max");
    bool spread = false;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const auto v = NumberCells(rows[i]);
        const double design = std::stod(plain[i].substr(plain[i].find(',') + 1));
        ASSERT_EQ(v.size(), 7u);
        EXPECT_NEAR(v[1], design, 1e-7 * std::fabs(design)) << i;
        EXPECT_LE(v[5], v[2]);
        EXPECT_LE(v[2], v[3]);
        EXPECT_LE(v[3], v[4]);
        EXPECT_LE(v[4], v[6]);
        spread = spread || v[6] - v[5] > 0.1;
    }
    EXPECT_TRUE(spread);
    // With a limit set, all= takes the three extra curves after the twelve.
    const auto all = Lines(ReadBytes(dir / "all.csv"));
    ASSERT_EQ(all.size(), 15u * 1003u);
    EXPECT_EQ(all[12 * 1003], "# MaxSpl");
    EXPECT_EQ(all[13 * 1003], "# MaxInput");
    EXPECT_EQ(all[14 * 1003], "# GroupDelay");
}

// The pictures shade the spread of the shown curves, translucent.
TEST(CliToleranceTest, PicturesShowTheSpread) {
    TempDir dir;
    ASSERT_EQ(RunCli("--show Spl,GroupDelay --png " + (dir / "plain.png") + " --svg " + (dir / "plain.svg")).status, 0);
    const Result r = RunCli("--tolerance Cms=10 --samples 50 --show Spl,GroupDelay --png " + (dir / "spread.png") +
                            " --svg " + (dir / "spread.svg"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_NE(ReadBytes(dir / "plain.png"), ReadBytes(dir / "spread.png"));
    EXPECT_EQ(ReadBytes(dir / "plain.svg").find("fill-opacity:0.3"), std::string::npos);
    EXPECT_NE(ReadBytes(dir / "spread.svg").find("fill-opacity:0.3"), std::string::npos);
}

}  // namespace
