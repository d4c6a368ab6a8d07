#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_cli.h"
#include "support/temp_dir.h"

namespace {

using korvanel::testing::Lines;
using korvanel::testing::RunCli;
using korvanel::testing::TempDir;
using Result = korvanel::testing::CliResult;

// Every option that takes a band, with the band where BAND stands. A result
// over a band without a sweep point is made of nothing (a yield of 1, a
// headroom of +Inf, each sensitivity 0 at 0 Hz), so such a band, and a
// reversed one, is a usage error before anything is written.
TEST(CliBandTest, ReversedOrWithoutASweepPointIsAUsageErrorForEveryOptionThatTakesABand) {
    const struct {
        const char* run;    // BAND is replaced
        const char* named;  // the option as the message names it
    } options[] = {
        {"--lowup --optimize fc=30,qt=0.7 --series exact --band BAND", "--band BAND"},
        {"--limit Xmax=5 --headroom --band BAND", "--band BAND"},
        {"--tolerance driver=5 --samples 20 --yield 1 --band BAND", "--band BAND"},
        {"--tolerance driver=5 --samples 20 --sensitivity --band BAND", "--band BAND"},
        {"--tolerance driver=5 --samples 20 --yield 1@BAND", "--yield 1@BAND"},
        {"--tolerance driver=5 --samples 20 --sensitivity --yield 0.5@BAND", "--yield 0.5@BAND"},
    };
    const struct {
        const char* band;
        const char* why;  // empty: the band is good
    } bands[] = {
        {"200-20", "the band is empty: its low limit is not below its high limit"},
        {"100-100", "the band is empty: its low limit is not below its high limit"},
        {"20.0001-20.0002", "the band is empty: it holds no sweep point of the range 1-1000 Hz"},
        {"2000-3000", "the band is empty: it holds no sweep point of the range 1-1000 Hz"},
        {"20-200", ""},
    };
    const auto with_band = [](std::string text, const std::string& band) {
        for (std::size_t at; (at = text.find("BAND")) != std::string::npos;) text.replace(at, 4, band);
        return text;
    };
    TempDir dir;
    const std::string param = dir / "out.param";
    for (const auto& o : options) {
        for (const auto& b : bands) {
            const std::string args = with_band(o.run, b.band);
            const Result r = RunCli(args + " --write-param " + param);
            if (std::string(b.why).empty()) {
                EXPECT_EQ(r.status, 0) << args << "\n" << r.err;
                EXPECT_NE(r.out, "") << args;
                EXPECT_TRUE(std::filesystem::exists(param)) << args;
                std::filesystem::remove(param);
                continue;
            }
            EXPECT_EQ(r.status, 2) << args;
            EXPECT_EQ(r.err, "korvanel-cli: " + with_band(o.named, b.band) + ": " + b.why + "\n") << args;
            EXPECT_EQ(r.out, "") << args;
            EXPECT_FALSE(std::filesystem::exists(param)) << args;
        }
    }
}

// The range that makes a band empty may come from the parameter file: the
// band is checked once the file has given it.
TEST(CliBandTest, TheRangeOfTheParameterFileDecides) {
    TempDir dir;
    const std::string design = dir / "narrow.param", out = dir / "out.param";
    ASSERT_EQ(RunCli("--range 100-1000 --write-param " + design).status, 0);
    const Result r = RunCli("--param " + design + " --limit Xmax=5 --headroom --band 20-50 --write-param " + out);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "korvanel-cli: --band 20-50: the band is empty: it holds no sweep point of the range 100-1000 Hz\n");
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_EQ(RunCli("--param " + design + " --limit Xmax=5 --headroom --band 200-500").status, 0);
}

// --band is the yield's default band, as documented: --yield with --band
// alone takes it, the same as the band written after the @, and not the
// whole sweep. The yield's own band wins over --band.
TEST(CliBandTest, BandIsTheYieldsDefaultBand) {
    const std::string run = "--tolerance driver=5 --samples 200 ";
    const Result by_band = RunCli(run + "--yield 0.5 --band 20-200");
    ASSERT_EQ(by_band.status, 0) << by_band.err;
    EXPECT_EQ(Lines(by_band.out).size(), 3u);
    EXPECT_EQ(by_band.out, RunCli(run + "--yield 0.5@20-200").out);
    EXPECT_EQ(by_band.out, RunCli(run + "--yield 0.5@20-200 --band 300-900").out);
    EXPECT_NE(by_band.out, RunCli(run + "--yield 0.5").out);
    // The sensitivities are taken over the same band.
    const Result ranked = RunCli(run + "--sensitivity --band 20-200");
    ASSERT_EQ(ranked.status, 0) << ranked.err;
    const std::string with_yield = RunCli(run + "--sensitivity --yield 1@20-200").out;
    ASSERT_GT(with_yield.size(), ranked.out.size());
    EXPECT_EQ(with_yield.substr(with_yield.size() - ranked.out.size()), ranked.out);
    EXPECT_NE(ranked.out, RunCli(run + "--sensitivity").out);
    // Without an option that takes it, --band is still refused.
    const Result stray = RunCli(run + "--export Spl=" + std::string("/nonexistent/never.csv") + " --band 20-200");
    EXPECT_EQ(stray.status, 2);
    EXPECT_NE(stray.err.find("--band need --optimize"), std::string::npos) << stray.err;
}

}  // namespace
