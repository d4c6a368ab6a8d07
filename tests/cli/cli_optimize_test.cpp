/*
 * Runs korvanel-cli with --optimize and checks the report on standard output, the exit status and
 * the saved design. A report line has three cells split by tabs: the component values come first,
 * then the deviations and levels in dB. The first two tests read it by line position, so they
 * depend on that order, while the tests of bounds and held levels go through ReadReport, which
 * sorts the lines by kind and converts component values to SI. The last two tests cover runs that
 * must fail, with status 2 for bad usage and 1 for an unreadable target, and must leave no output.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/run_cli.h"
#include "support/temp_dir.h"

namespace {

using korvanel::testing::Lines;
using korvanel::testing::RunCli;
using korvanel::testing::TempDir;
using korvanel::testing::WriteBytes;

// Runs the optimiser twice: the second run opens the design saved by the first and repeats the
// same target, free components, series and band. Values that were reported rounded but saved
// unrounded would show up as a different starting deviation.
TEST(CliOptimizeTest, ReportsAndTypesTheRoundedValues) {
    TempDir dir;
    const std::string param = (dir.path() / "opt.param").string();
    const auto r = RunCli("--lowup --optimize fc=28,qt=0.707 --free Rlu2,Clu1 --series E12 --band 5-500 "
                          "--write-param " + param + " --derived");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = Lines(r.out);
    // The 8 report lines are the two freed components, four deviations and two levels. The
    // assertion stops the test on any other count, because the checks below index the lines
    // directly.
    ASSERT_EQ(lines.size(), 8u + 12u);  // the report, then --derived
    const char* names[] = {"Rlu2\t",          "Clu1\t",          "max_dev\t", "rms_dev\t", "start_max_dev\t",
                           "start_rms_dev\t", "level\t", "start_level\t"};
    const char* units[] = {"\tkOhm", "\tnF", "\tdB", "\tdB", "\tdB", "\tdB", "\tdB", "\tdB"};
    for (std::size_t k = 0; k < 8; ++k) {
        // With position 0, rfind can match only at the very start, so a result of 0 means the line
        // begins with the name. The tab in the name keeps a longer name from passing.
        EXPECT_EQ(lines[k].rfind(names[k], 0), 0u) << lines[k];
        EXPECT_TRUE(lines[k].ends_with(units[k])) << lines[k];
    }
    EXPECT_EQ(lines[8].rfind("Lcms\t", 0), 0u);
    // The saved design holds the reported values: optimised again from it, it starts where the first run ended.
    const std::string clu1 = lines[1].substr(5, lines[1].size() - 8);
    const auto reopened = RunCli("--param " + param + " --lowup --optimize fc=28,qt=0.707 --free Rlu2,Clu1 "
                                 "--series E12 --band 5-500");
    ASSERT_EQ(reopened.status, 0) << reopened.err;
    const auto again = Lines(reopened.out);
    // Started from the optimised design: the same values, and no deviation left to remove.
    EXPECT_EQ(again[0], lines[0]);
    EXPECT_EQ(again[1], lines[1]);
    // Cuts off the names and their tabs, 14 characters of "start_max_dev" and 8 of "max_dev", so
    // that value and unit are compared as text. Equal text means that the second run starts at the
    // deviation where the first one ended.
    EXPECT_EQ(again[4].substr(14), lines[2].substr(8)) << "start_max_dev of the saved design";
    // clu1 is the bare number: 5 characters of name and tab go in front and 3 of tab and unit
    // behind, hence the size less 8. "Clu1\t120\tnF" has 11 characters and leaves the 3 of "120".
    // Without this check, a run that moved nothing could pass the comparisons above.
    EXPECT_NE(clu1, "330") << "the defaults' Clu1 is far from this target";
}

// The report gives the level the Spl was compared at, and, with a limit set,
// the level the design reaches at its first limit; level=DB fixes the level,
// and the optimisation then reaches for it.
TEST(CliOptimizeTest, ReportsTheLevelsAndTakesAFixedOne) {
    // The string ends with the --optimize argument, so that ",level=95.5" can be appended to it
    // directly. The other options therefore stay apart in `tuning`, which begins with a space.
    const std::string run = "--lowup --optimize fc=28,qt=0.707";
    const std::string tuning = " --free Rlu1,Rlu2,Clu1 --series E12 --band 5-500";
    const auto free = RunCli(run + tuning);
    const auto fixed = RunCli(run + ",level=95.5" + tuning);
    const auto limited = RunCli(run + ",level=95.5" + tuning + " --limit Vamp=20");
    for (const auto* r : {&free, &fixed, &limited}) ASSERT_EQ(r->status, 0) << r->err;
    const auto a = Lines(free.out), b = Lines(fixed.out), c = Lines(limited.out);
    // Three freed components make nine lines, one more than in the test above, which puts level at
    // index 7 and start_level at index 8.
    ASSERT_EQ(a.size(), 9u);
    ASSERT_EQ(b.size(), 9u);
    EXPECT_EQ(b[7], "level\t95.5\tdB");
    EXPECT_EQ(b[8], "start_level\t95.5\tdB");
    EXPECT_EQ(a[7].rfind("level\t", 0), 0u);
    EXPECT_NE(a[7], b[7]);
    // The first three lines are the component values. They must differ as a group: a fixed level
    // that was only printed, and not used by the search, would leave them equal.
    EXPECT_NE(std::vector(a.begin(), a.begin() + 3), std::vector(b.begin(), b.begin() + 3)) << "the same values";
    // A limit adds its two lines after the others and changes nothing else.
    ASSERT_EQ(c.size(), 11u);
    EXPECT_EQ(std::vector(c.begin(), c.begin() + 9), b);
    EXPECT_EQ(c[9].rfind("max_level\t", 0), 0u) << c[9];
    EXPECT_EQ(c[10].rfind("start_max_level\t", 0), 0u) << c[10];
}

// A report sorted by kind of line. `values` keeps the order of the report, `at_bound` pairs a
// component's name with the side that holds it, and `db` finds deviations and levels by name.
struct Reported {
    std::vector<std::pair<std::string, double>> values;  // SI
    std::vector<std::pair<std::string, std::string>> at_bound;
    std::map<std::string, double> db;
};

Reported ReadReport(const std::string& out) {
    const std::map<std::string, double> scale{{"kOhm", 1e3}, {"uF", 1e-6}, {"nF", 1e-9}};
    Reported r;
    for (const std::string& line : Lines(out)) {
        const std::size_t a = line.find('\t'), b = line.rfind('\t');
        const std::string name = line.substr(0, a), value = line.substr(a + 1, b - a - 1), unit = line.substr(b + 1);
        // This has to be tested before the units: the third cell of such a line is a side such as
        // "low", for which scale.at would throw.
        if (name == "at_bound") {
            r.at_bound.emplace_back(value, unit);
        } else if (unit == "dB") {
            r.db[name] = std::stod(value);
        } else {
            r.values.emplace_back(name, std::stod(value) * scale.at(unit));
        }
    }
    return r;
}

// From the defaults every value stays inside the bounds (the run once gave
// Rco1 = 50 Ohm); with tight bounds some hold, and the report names them.
TEST(CliOptimizeTest, EveryValueStaysInsideTheBoundsAndTheHeldOnesAreNamed) {
    // Each row pairs the option text with the limits expected from it, in Ohm and F. The first row
    // passes no --bounds, so its numbers are the limits that the program has to keep by default.
    const struct {
        const char* bounds;
        double r_low, r_high, c_low, c_high;
        bool some_held;
    } cases[] = {
        {"", 100.0, 1e6, 1e-9, 10e-6, false},
        {" --bounds C=1e-8:1e-6,R=1e3:1e5", 1e3, 1e5, 1e-8, 1e-6, true},
    };
    for (const auto& c : cases) {
        const auto run = RunCli(std::string("--compensator --lowup --optimize fc=28,qt=0.707") + c.bounds);
        ASSERT_EQ(run.status, 0) << run.err;
        const Reported r = ReadReport(run.out);
        ASSERT_EQ(r.values.size(), 10u) << run.out;
        for (const auto& [name, v] : r.values) {
            // The first letter picks the limits: Clu1 is checked against c_low and c_high, Rlu1
            // against r_low and r_high.
            const bool capacitor = name[0] == 'C';
            // The slack of 1e-9 relative absorbs floating-point rounding, since a value lying
            // exactly on a bound was read from decimal text and multiplied by its unit's scale.
            EXPECT_GE(v, (capacitor ? c.c_low : c.r_low) * (1 - 1e-9)) << name << c.bounds;
            EXPECT_LE(v, (capacitor ? c.c_high : c.r_high) * (1 + 1e-9)) << name << c.bounds;
        }
        EXPECT_NE(r.values[0], (std::pair<std::string, double>{"Rco1", 51.0}));
        EXPECT_EQ(r.at_bound.empty(), !c.some_held) << run.out;
        // A held value is the E24 value next to its bound.
        for (const auto& [name, side] : r.at_bound) {
            const auto at = std::find_if(r.values.begin(), r.values.end(), [&](const auto& p) { return p.first == name; });
            ASSERT_NE(at, r.values.end()) << name;
            const bool capacitor = name[0] == 'C';
            const double bound = side == "low" ? (capacitor ? c.c_low : c.r_low) : (capacitor ? c.c_high : c.r_high);
            // The logarithm makes the tolerance a ratio, the same for Ohm and F: about one E24
            // step, 10 %. At a high bound of 1e5, 9.1e4 passes with |ln 0.91| = 0.094 against ln
            // 1.1 = 0.095, while 8.2e4, a step further away, fails with 0.198.
            EXPECT_NEAR(std::log(at->second / bound), 0.0, std::log(1.1)) << name << " " << side;
        }
    }
}

// level=hold compares at the start's level: level equals start_level, and
// the shape comes within a dB or two of the target there, so the passband
// stays where it was, while the free level drops it by some 25 dB.
TEST(CliOptimizeTest, AHeldLevelKeepsThePassband) {
    const auto free = RunCli("--compensator --lowup --optimize fc=28,qt=0.707");
    const auto held = RunCli("--compensator --lowup --optimize fc=28,qt=0.707,level=hold --limit Vamp=20");
    ASSERT_EQ(free.status, 0) << free.err;
    ASSERT_EQ(held.status, 0) << held.err;
    const Reported a = ReadReport(free.out), b = ReadReport(held.out);
    // Exact comparison of doubles is fine here, because both were parsed from the report's text
    // and equal text gives equal numbers.
    EXPECT_EQ(b.db.at("level"), b.db.at("start_level"));
    // The free run supplies the reference: holding the level must not alter what is reported for
    // the starting design.
    EXPECT_EQ(b.db.at("start_level"), a.db.at("start_level"));
    EXPECT_LT(b.db.at("max_dev"), 2.0);
    EXPECT_GT(b.db.at("start_max_dev"), 10.0);
    EXPECT_LT(a.db.at("level"), a.db.at("start_level") - 15.0);
    EXPECT_EQ(b.db.count("max_level"), 1u);
}

// Each case is one command line that must be refused with status 2. The messages are fragments,
// searched for within the error text, so a case can leave out the rest of the wording.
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
        {"--compensator --optimize fc=30,qt=0.7 --band 200-100", "--band 200-100: the band is empty"},
        {"--compensator --optimize fc=30,qt=0.7 --band 0.5-100", "--optimize: the band lies outside the sweep range"},
        {"--compensator --range 10-1000 --optimize fc=30,qt=0.7 --band 5-100", "--optimize: the band lies outside"},
        {"--compensator --optimize fc=30,qt=0.7 --band 100", "--band expects LOW-HIGH in Hz"},
        {"--compensator --optimize fc=30", "--optimize expects fc=HZ,qt=Q"},
        {"--compensator --optimize fc=-30,qt=0.7", "--optimize expects fc=HZ,qt=Q"},
        {"--compensator --optimize qt=0.7,fc=x", "--optimize expects fc=HZ,qt=Q"},
        {"--compensator --optimize fc=30,qt=0.7,level=loud", "--optimize: level= takes a number in dB, got 'loud'"},
        {"--compensator --optimize fc=30,level=,qt=0.7", "--optimize: level= takes a number in dB, got ''"},
        {"--compensator --optimize fc=30,qt=0.7,level=inf", "--optimize: level= takes a number in dB, got 'inf'"},
        {"--compensator --optimize level=90,qt=0.7", "--optimize expects fc=HZ,qt=Q[,level=DB]"},
        {"--compensator --optimize fc=30,qt=0.7,level=90,level=80", "--optimize expects fc=HZ,qt=Q[,level=DB]"},
        {"--compensator --optimize fc=30,qt=0.7,level=held", "level= takes a number in dB, got 'held', or hold"},
        {"--compensator --optimize fc=30,qt=0.7 --csv -", "--optimize reports on standard output"},
        {"--compensator --optimize fc=30,qt=0.7 --bounds ''", "--bounds expects R=LOW:HIGH,C=LOW:HIGH (Ohm, F), got ''"},
        {"--compensator --optimize fc=30,qt=0.7 --bounds R=100", "--bounds expects R=LOW:HIGH,C=LOW:HIGH"},
        {"--compensator --optimize fc=30,qt=0.7 --bounds L=1:2", "--bounds expects R=LOW:HIGH,C=LOW:HIGH"},
        {"--compensator --optimize fc=30,qt=0.7 --bounds R=1:2,R=1:3", "--bounds expects R=LOW:HIGH,C=LOW:HIGH"},
        {"--compensator --optimize fc=30,qt=0.7 --bounds R=:1e6", "--bounds: the R bounds take two numbers above 0"},
        {"--compensator --optimize fc=30,qt=0.7 --bounds C=1n:1u", "--bounds: the C bounds take two numbers above 0 in F"},
        {"--compensator --optimize fc=30,qt=0.7 --bounds C=0:1e-6", "--bounds: the C bounds take two numbers above 0"},
        {"--compensator --optimize fc=30,qt=0.7 --bounds R=1e6:1e3", "--bounds: the R bounds are empty or inverted"},
        {"--compensator --optimize fc=30,qt=0.7 --bounds C=1e-6:1e-6", "--bounds: the C bounds are empty or inverted"},
        {"--compensator --optimize fc=30,qt=0.7 --series E12 --bounds R=105:115", "--bounds: no E12 value lies"},
        {"--compensator --bounds R=1e3:1e5", "--bounds needs --optimize"},
        {"--compensator --free Rco1", "--free, --series and --band need --optimize"},
        {"--compensator --series E12", "--free, --series and --band need --optimize"},
        {"--compensator --band 10-100", "--free, --series and --band need --optimize"},
    };
    TempDir dir;
    const std::string out = (dir.path() / "never.param").string();
    for (const auto& c : cases) {
        // --write-param is added to every case so that there is a file the run could wrongly
        // write. All cases share that path, so a file left by one case makes the later ones fail
        // as well.
        const auto r = RunCli(std::string(c.args) + " --write-param " + out);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
        // The first line break must be the last character, which keeps the error to a single line.
        // An empty text would give npos on both sides; the message check above rules that out.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << c.args;
        EXPECT_TRUE(r.out.empty()) << c.args;
        EXPECT_FALSE(std::filesystem::exists(out)) << c.args;
    }
}

// A target can also be a file instead of fc= and qt=. Failing to read it counts as a run error,
// status 1, not as bad usage.
TEST(CliOptimizeTest, UnreadableTargetFileExitsOneAndWritesNothing) {
    TempDir dir;
    const std::string bad = (dir.path() / "bad.frd").string();
    // The first row is well formed and the second is not, so a reader that stopped quietly at the
    // bad row would still have data to go on with.
    WriteBytes(bad, "20 80\nnot a row\n");
    const std::string out = (dir.path() / "never.param").string();
    for (const std::string& target : {bad, (dir.path() / "missing.frd").string()}) {
        // --derived would print to standard output and --write-param would create a file, so the
        // checks below show that neither happens once the target has failed.
        const auto r = RunCli("--compensator --optimize " + target + " --write-param " + out + " --derived");
        EXPECT_EQ(r.status, 1) << target;
        EXPECT_NE(r.err.find(target), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

}  // namespace
