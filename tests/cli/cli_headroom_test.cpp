/*
 * Recomputes the program's headroom figures from its own exported curves and compares them with
 * the exported columns and the printed summary. A run writes its curves as CSV, ReadTable turns
 * them into columns found by name, and Report turns the tab-separated standard output into a map
 * of names to values. The main test scales each frequency's result up to the nearest limit, then
 * reduces the rows in the band to the summary. The others cover which curves exist without a
 * limit, limits kept in a file, and the group delay file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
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

// A CSV written by --export all=, as columns by their header names.
struct Table {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
    // EXPECT is used because ASSERT cannot appear in a function that returns a value. Columns are
    // found by name, so adding or moving one in the export does not disturb the tests.
    double Num(std::size_t row, const std::string& column) const {
        const auto it = std::find(header.begin(), header.end(), column);
        EXPECT_NE(it, header.end()) << column;
        return std::stod(rows[row][static_cast<std::size_t>(it - header.begin())]);
    }
    // A missing column gives an empty string here, which then fails the comparison with a limit's
    // name.
    std::string Text(std::size_t row, const std::string& column) const {
        const auto it = std::find(header.begin(), header.end(), column);
        return it == header.end() ? "" : rows[row][static_cast<std::size_t>(it - header.begin())];
    }
};

Table ReadTable(const std::string& text) {
    Table t;
    for (const std::string& line : Lines(text)) {
        // The split is on bare commas with no quoting. An empty last cell is dropped, since
        // getline finds nothing after the final comma: "a,b," gives two cells.
        std::vector<std::string> cells;
        std::stringstream ss(line);
        std::string cell;
        while (std::getline(ss, cell, ',')) cells.push_back(cell);
        if (t.header.empty()) {
            t.header = cells;
        } else {
            t.rows.push_back(cells);
        }
    }
    return t;
}

std::map<std::string, std::string> Report(const std::string& out) {
    std::map<std::string, std::string> values;
    for (const std::string& line : Lines(out)) {
        const auto tab = line.find('\t');
        // Keeps the second field only and drops a unit after it: "a\t1.5\tV" stores 1.5 under a.
        // Without a second tab find returns npos, the length becomes huge, and substr stops at the
        // end of the line.
        if (tab != std::string::npos) values[line.substr(0, tab)] = line.substr(tab + 1, line.find('\t', tab + 1) - tab - 1);
    }
    return values;
}

// The design's Max SPL, Max Input and --headroom worked out by hand from the
// exported curves (physical units, 9 digits), against what the program says.
TEST(CliHeadroomTest, MaxSplAndTheSummaryFollowFromTheCurves) {
    TempDir dir;
    const std::string csv = dir / "all.csv";
    const std::string limits = "--limit Xmax=4 --limit Vamp=40 --limit Iamp=8 --limit Pe=60 --limit Vline=10";
    const Result r = RunCli("--compensator --lowup --zobel " + limits + " --headroom --band 20-200 --export all=" + csv);
    ASSERT_EQ(r.status, 0) << r.err;
    const Table t = ReadTable(ReadBytes(csv));
    ASSERT_EQ(t.rows.size(), 1001u);
    // The input is a peak voltage, which is why the power below is halved.
    const double re = 2.6, input = 2.0;  // the defaults
    double min_spl = 1e300, max_spl = -1e300, min_input = 1e300, min_spl_f = 0, input_f = 0;
    std::string min_limit, input_limit;
    for (std::size_t i = 0; i < t.rows.size(); ++i) {
        const double amp_v = t.Num(i, "AmpV_V");
        // Pe concerns the voice coil, so its current comes from the speaker's own impedance.
        // AmpI_A is the amplifier's whole current, and with --zobel the network takes a share of
        // it.
        const double i_vc = amp_v / t.Num(i, "ZspkrInBox_Ohm");
        // A gain of 6.02 dB doubles the 2 V input to about 4 V at the compensator's output.
        const double v_comp = input * std::pow(10.0, t.Num(i, "Comp_dB") / 20.0);
        // Each ratio says how many times the input may grow before that limit is reached: 2 mm of
        // excursion against 4 mm gives 2. Power grows with the square of the input, so Pe needs
        // the root: 15 W against 60 W also gives 2. Vline has two rows because it bounds both the
        // compensator's output and the voltage that goes to the amplifier.
        const std::pair<double, std::string> ratios[] = {
            {4.0 / t.Num(i, "SpeakerX_mm"), "Xmax"},
            {40.0 / amp_v, "Vamp"},
            {8.0 / t.Num(i, "AmpI_A"), "Iamp"},
            {std::sqrt(60.0 / (i_vc * i_vc * re / 2.0)), "Pe"},
            {10.0 / v_comp, "Vline"},
            {10.0 / amp_v, "Vline"},
        };
        // The smallest ratio decides, and on a tie the earlier row keeps its place. Vamp and the
        // second Vline row divide by the same voltage, so with 40 V against 10 V Vline comes out
        // lower.
        auto k = ratios[0];
        for (const auto& ratio : ratios) {
            if (ratio.first < k.first) k = ratio;
        }
        const double k_db = 20.0 * std::log10(k.first);
        const double spl = t.Num(i, "Spl_dB") + k_db;
        // The tolerance is relative because the CSV carries nine significant digits.
        EXPECT_NEAR(t.Num(i, "MaxSpl_dB"), spl, 1e-6 * std::abs(spl)) << i;
        EXPECT_NEAR(t.Num(i, "MaxInput_dBV"), 20.0 * std::log10(input * k.first), 1e-6) << i;
        EXPECT_EQ(t.Text(i, "MaxSpl_limit"), k.second) << i;
        const double f = t.Num(i, "f_Hz");
        // Every row of the sweep is checked above, but only those from 20 to 200 Hz, both ends
        // included, enter the summary.
        if (f < 20.0 || f > 200.0) continue;
        // Frequency and limit are taken together with the minimum, so all three describe the same
        // row. The lowest input is tracked separately below, since it may fall at another
        // frequency than the lowest level.
        if (spl < min_spl) min_spl = spl, min_spl_f = f, min_limit = k.second;
        max_spl = std::max(max_spl, spl);
        if (input * k.first < min_input) min_input = input * k.first, input_f = f, input_limit = k.second;
    }
    // This needs a second pass because the lowest permitted input is known only after the first.
    // At that one input each level shifts by the same number of decibels, for example 6.02 dB if
    // it is 4 V instead of 2 V.
    double spl_at_input = -1e300;
    for (std::size_t i = 0; i < t.rows.size(); ++i) {
        const double f = t.Num(i, "f_Hz");
        if (f >= 20.0 && f <= 200.0) spl_at_input = std::max(spl_at_input, t.Num(i, "Spl_dB") + 20 * std::log10(min_input / input));
    }
    const auto report = Report(r.out);
    EXPECT_NEAR(std::stod(report.at("max_spl_min")), min_spl, 1e-6);
    EXPECT_NEAR(std::stod(report.at("max_spl_min_f")), min_spl_f, 1e-6);
    EXPECT_EQ(report.at("max_spl_min_limit"), min_limit);
    EXPECT_NEAR(std::stod(report.at("max_spl_max")), max_spl, 1e-6);
    EXPECT_NEAR(std::stod(report.at("sweep_input")), min_input, 1e-7 * min_input);
    EXPECT_EQ(report.at("sweep_limit"), input_limit);
    EXPECT_NEAR(std::stod(report.at("sweep_limit_f")), input_f, 1e-6);
    EXPECT_NEAR(std::stod(report.at("sweep_spl_max")), spl_at_input, 1e-6);
    // The eight values read above are the whole output, so an extra line would fail here.
    EXPECT_EQ(Lines(r.out).size(), 8u);
}

// Without a limit only the group delay can be computed: all= takes it alone,
// and asking for the others is a usage error with nothing written.
TEST(CliHeadroomTest, WithoutALimitOnlyTheGroupDelay) {
    TempDir dir;
    const std::string csv = dir / "all.csv";
    ASSERT_EQ(RunCli("--export all=" + csv).status, 0);
    const Table t = ReadTable(ReadBytes(csv));
    EXPECT_EQ(t.header.back(), "GroupDelay_ms");
    // Counts headers that begin with "Max"; neither limit-dependent curve may appear, not even as
    // an empty column.
    EXPECT_EQ(std::count_if(t.header.begin(), t.header.end(), [](const std::string& h) { return h.rfind("Max", 0) == 0; }), 0);

    const std::string param = dir / "out.param", frd = dir / "out.frd";
    for (const std::string& args : std::vector<std::string>{
             "--headroom",
             "--export MaxSpl=" + frd,
             "--show MaxInput --png " + (dir / "p.png"),
             "--limit Xmax=4 --headroom --band 0.5-20",     // outside the sweep range
             "--limit Xmax=4 --export MaxSpl=" + (dir / "x.zma"),
             "--limit Xmax=4 --headroom --csv -",
             "--limit Xmax=4 --free Rco1 --band 20-200 --headroom",
             "--limit Xmax=4 --export MaxInput,Spl=" + frd,
         }) {
        // The parameter file and the group delay export would succeed by themselves, so their
        // absence shows that the refusal comes before any output is written.
        const Result r = RunCli(args + " --write-param " + param + " --export GroupDelay=" + (dir / "gd.csv"));
        EXPECT_EQ(r.status, 2) << args << "\n" << r.err;
        EXPECT_EQ(Lines(r.err).size(), 1u) << r.err;
        EXPECT_EQ(r.out, "") << args;
        EXPECT_FALSE(std::filesystem::exists(param)) << args;
        EXPECT_FALSE(std::filesystem::exists(dir / "gd.csv")) << args;
    }
}

// A limit kept in the parameter file serves as well as --limit.
TEST(CliHeadroomTest, LimitsFromTheParameterFile) {
    TempDir dir;
    const std::string param = dir / "woofer.param";
    ASSERT_EQ(RunCli("--limit Vamp=20 --write-param " + param).status, 0);
    // This run has no --limit, so the 20 V can only have come from the file.
    const Result r = RunCli("--param " + param + " --headroom");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto report = Report(r.out);
    EXPECT_EQ(report.at("sweep_limit"), "Vamp");
    EXPECT_NEAR(std::stod(report.at("sweep_input")), 20.0, 1e-9);  // no network: AmpV is the input
}

// The group delay's file: one curve, its unit, no phase.
TEST(CliHeadroomTest, GroupDelayFrd) {
    TempDir dir;
    const std::string frd = dir / "gd.frd";
    ASSERT_EQ(RunCli("--export GroupDelay=" + frd).status, 0);
    const std::vector<std::string> lines = Lines(ReadBytes(frd));
    // Five heading lines come before one row for each of the 1001 frequencies, which makes
    // lines[5] the first row.
    ASSERT_EQ(lines.size(), 5u + 1001u);
    EXPECT_EQ(lines[1], "* Group Delay: frequency in Hz, group delay in ms, no phase (0)");
    std::stringstream row(lines[5]);
    // Phase starts at 1 so that a missing third number is noticed: once the row has run out, the
    // read leaves the variable alone.
    double f = 0, ms = 0, phase = 1;
    row >> f >> ms >> phase;
    EXPECT_EQ(f, 1.0);
    EXPECT_GT(ms, 1.0);
    EXPECT_EQ(phase, 0.0);
}

}  // namespace
