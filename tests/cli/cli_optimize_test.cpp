#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/run_cli.h"
#include "support/temp_dir.h"

namespace {

using korvanel::testing::Lines;
using korvanel::testing::RunCli;
using korvanel::testing::TempDir;
using korvanel::testing::WriteBytes;

TEST(CliOptimizeTest, ReportsAndTypesTheRoundedValues) {
    TempDir dir;
    const std::string param = (dir.path() / "opt.param").string();
    const auto r = RunCli("--lowup --optimize fc=28,qt=0.707 --free Rlu2,Clu1 --series E12 --band 5-500 "
                          "--write-param " + param + " --derived");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 6u + 12u);  // the report, then --derived
    const char* names[] = {"Rlu2\t", "Clu1\t", "max_dev\t", "rms_dev\t", "start_max_dev\t", "start_rms_dev\t"};
    const char* units[] = {"\tkOhm", "\tnF", "\tdB", "\tdB", "\tdB", "\tdB"};
    for (std::size_t k = 0; k < 6; ++k) {
        EXPECT_EQ(lines[k].rfind(names[k], 0), 0u) << lines[k];
        EXPECT_TRUE(lines[k].ends_with(units[k])) << lines[k];
    }
    EXPECT_EQ(lines[6].rfind("Lcms\t", 0), 0u);
    // The saved design holds the reported values: optimised again from it, it starts where the first run ended.
    const std::string clu1 = lines[1].substr(5, lines[1].size() - 8);
    const auto reopened = RunCli("--param " + param + " --lowup --optimize fc=28,qt=0.707 --free Rlu2,Clu1 "
                                 "--series E12 --band 5-500");
    ASSERT_EQ(reopened.status, 0) << reopened.err;
    const auto again = Lines(reopened.out);
    // Started from the optimised design: the same values, and no deviation left to remove.
    EXPECT_EQ(again[0], lines[0]);
    EXPECT_EQ(again[1], lines[1]);
    EXPECT_EQ(again[4].substr(14), lines[2].substr(8)) << "start_max_dev of the saved design";
    EXPECT_NE(clu1, "330") << "the defaults' Clu1 is far from this target";
}

TEST(CliOptimizeTest, UsageErrorsWriteNothing) {
    const struct {
        const char* args;
        const char* message;
    } cases[] = {
        {"--optimize fc=30,qt=0.7", "--optimize: no network is switched into the chain"},
        {"--compensator --optimize fc=30,qt=0.7 --free Rlu2", "--optimize: Rlu2 is not a component of a network"},
        {"--compensator --lowup --optimize fc=30,qt=0.7 --free Rco1,Vbx", "--optimize: Vbx is not a component"},
        {"--compensator --optimize fc=30,qt=0.7 --free Xyz", "unknown field name 'Xyz' in --free"},
        {"--compensator --optimize fc=30,qt=0.7 --series E6", "unknown series 'E6'"},
        {"--compensator --optimize fc=30,qt=0.7 --band 200-100", "--optimize: the band is empty"},
        {"--compensator --optimize fc=30,qt=0.7 --band 0.5-100", "--optimize: the band lies outside the sweep range"},
        {"--compensator --range 10-1000 --optimize fc=30,qt=0.7 --band 5-100", "--optimize: the band lies outside"},
        {"--compensator --optimize fc=30,qt=0.7 --band 100", "--band expects LOW-HIGH in Hz"},
        {"--compensator --optimize fc=30", "--optimize expects fc=HZ,qt=Q"},
        {"--compensator --optimize fc=-30,qt=0.7", "--optimize expects fc=HZ,qt=Q"},
        {"--compensator --optimize qt=0.7,fc=x", "--optimize expects fc=HZ,qt=Q"},
        {"--compensator --optimize fc=30,qt=0.7 --csv -", "--optimize reports on standard output"},
        {"--compensator --free Rco1", "--free, --series and --band need --optimize"},
        {"--compensator --series E12", "--free, --series and --band need --optimize"},
        {"--compensator --band 10-100", "--free, --series and --band need --optimize"},
    };
    TempDir dir;
    const std::string out = (dir.path() / "never.param").string();
    for (const auto& c : cases) {
        const auto r = RunCli(std::string(c.args) + " --write-param " + out);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << c.args;
        EXPECT_TRUE(r.out.empty()) << c.args;
        EXPECT_FALSE(std::filesystem::exists(out)) << c.args;
    }
}

TEST(CliOptimizeTest, UnreadableTargetFileExitsOneAndWritesNothing) {
    TempDir dir;
    const std::string bad = (dir.path() / "bad.frd").string();
    WriteBytes(bad, "20 80\nnot a row\n");
    const std::string out = (dir.path() / "never.param").string();
    for (const std::string& target : {bad, (dir.path() / "missing.frd").string()}) {
        const auto r = RunCli("--compensator --optimize " + target + " --write-param " + out + " --derived");
        EXPECT_EQ(r.status, 1) << target;
        EXPECT_NE(r.err.find(target), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

}  // namespace
