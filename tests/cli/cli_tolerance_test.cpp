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

std::vector<double> Cells(const std::string& line) {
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
    // all= holds the twelve curves, a block each under its name.
    const auto all = Lines(ReadBytes(dir / "all1.csv"));
    ASSERT_EQ(all.size(), 12u * 1003u);
    EXPECT_EQ(all[0], "# Zspkr");
    EXPECT_EQ(all[9 * 1003], "# Spl");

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
        const auto v = Cells(rows[i]);
        ASSERT_EQ(v.size(), 13u);
        EXPECT_LE(v[5], v[2]);
        EXPECT_LE(v[2], v[3]);
        EXPECT_LE(v[3], v[4]);
        EXPECT_LE(v[4], v[6]);
    }

    const Result other = RunCli(args + " --seed 12");
    EXPECT_NE(other.out, one.out);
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
             "--tolerance R=1 --export GroupDelay=" + (dir / "gd.csv"),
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

}  // namespace
