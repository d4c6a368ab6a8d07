/*
 * Uses the program as its own measuring device: it exports the impedance of a known woofer, fits
 * that file from different starting values and expects the woofer back. A plain run with --derived
 * supplies the reference values, and a fit prints its own report ahead of the same derived lines.
 * Free-air, boxed, added-mass and test-box measurements are covered this way. The remaining tests
 * check that bad arguments end with status 2, and unreadable files or refused fits with status 1,
 * in each case with a single message and no output files.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_cli.h"
#include "support/temp_dir.h"

// Measurement files on the command line: read for --measurement, fitted by
// --fit-impedance and --fit-box, with --fit-added-mass or --fit-test-box.
namespace korvanel {
namespace {

using testing::CliResult;
using testing::Lines;
using testing::Listing;
using testing::ReadBytes;
using testing::RunCli;
using testing::TempDir;
using testing::WriteBytes;

// A woofer unlike the defaults; no derived value sits on a rounding edge.
const std::string kWoofer = "--set Re=5.8 --set Bl=7.5 --set Le=0.9 --set Cms=1.1 --set Mms=25 --set Rms=1.3 ";

// The numbers of a parameter file, one per line.
std::vector<double> ParamNumbers(const std::string& path) {
    std::vector<double> numbers;
    std::istringstream in(ReadBytes(path));
    for (std::string line; std::getline(in, line);) {
        // Plain "1.5E+000" numbers with a leading space; the file has nothing else.
        std::istringstream cell(line);
        double v = 0;
        // A line that does not begin with a number, such as a section heading or a NAME=VALUE
        // line, fails to parse and is skipped, so only the plain values are compared.
        if (cell >> v) numbers.push_back(v);
    }
    return numbers;
}

void ExpectSameNumbers(const std::vector<double>& a, const std::vector<double>& b) {
    // The sizes must match before the loop may index both. This ASSERT leaves only the helper, and
    // the calling test carries on.
    ASSERT_EQ(a.size(), b.size());
    // The tolerance scales with the second argument, which should be the true value. Where that is
    // zero, the two numbers have to be equal.
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], b[i], 1e-8 * std::fabs(b[i])) << i;
}

// The woofer's impedance exported and fitted back with Bl known: the report,
// then the derived values and the parameter file of the woofer itself.
TEST(CliMeasurementTest, FreeAirFitGivesTheDesignBack) {
    TempDir dir;
    const std::string zma = dir / "woofer.zma";
    ASSERT_EQ(RunCli(kWoofer + "--export Zspkr=" + zma).status, 0);
    const CliResult truth = RunCli(kWoofer + "--derived --write-param " + (dir / "truth.param"));
    ASSERT_EQ(truth.status, 0) << truth.err;

    // An impedance curve fixes only combinations such as Mms / Bl^2 and Bl^2 Cms, so one quantity
    // must be given. Here it is Bl; the other driver values start from the defaults and have to
    // come from the file.
    const CliResult fit = RunCli("--set Bl=7.5 --fit-impedance " + zma + " --derived --write-param " +
                                 (dir / "fit.param"));
    ASSERT_EQ(fit.status, 0) << fit.err;
    const auto lines = Lines(fit.out);
    // Twelve report lines come first and the derived values after them. The check must stand
    // before the iterators below step past the twelfth line.
    ASSERT_GT(lines.size(), 12u);
    const std::vector<std::string> report(lines.begin(), lines.begin() + 12);
    EXPECT_EQ(std::vector<std::string>(report.begin(), report.begin() + 6),
              (std::vector<std::string>{"Re\t5.8\tOhm", "Le\t0.9\tmH", "Cms\t1.1\tmm/N", "Mms\t25\tg",
                                        "Rms\t1.3\tkg/s", "Bl\t7.5\tN/A"}));
    // For fs and the error only the names are checked: fs is compared through the derived values,
    // and the size of the remaining error is left open.
    EXPECT_EQ(report[6].substr(0, 3), "fs\t");
    EXPECT_EQ(report[11].substr(0, 6), "error\t");
    // Everything after the report must equal the true woofer's output word for word, which shows
    // that the fitted values replaced those the run started with.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 12, lines.end()), Lines(truth.out));
    ExpectSameNumbers(ParamNumbers(dir / "fit.param"), ParamNumbers(dir / "truth.param"));

    // Mms known instead: Bl comes back.
    const CliResult mms = RunCli("--set Mms=25 --fit-impedance " + zma + " --fit-keep Mms");
    ASSERT_EQ(mms.status, 0) << mms.err;
    // Mms / Bl^2 is 0.025 / 56.25, or 444.4 uF, so keeping Mms at 25 g leads back to a Bl of 7.5.
    EXPECT_EQ(Lines(mms.out)[5], "Bl\t7.5\tN/A");
}

TEST(CliMeasurementTest, BoxFitGivesTheBoxBack) {
    TempDir dir;
    const std::string zma = dir / "boxed.zma";
    const std::string box = "--set Vbx=20 --set Rbx=0.8 ";
    ASSERT_EQ(RunCli(kWoofer + box + "--export ZspkrInBox=" + zma).status, 0);
    const CliResult truth = RunCli(kWoofer + box + "--derived");
    // The run starts from 50 dm3 and no Rbx, so the 20 and 0.8 expected below can only come from
    // the measurement. The driver's own values are given, because this fit determines the box
    // alone.
    const CliResult fit = RunCli(kWoofer + "--set Vbx=50 --fit-box=" + zma + " --fit-band 15-500 --derived");
    ASSERT_EQ(fit.status, 0) << fit.err;
    const auto lines = Lines(fit.out);
    ASSERT_GT(lines.size(), 5u);
    EXPECT_EQ(lines[0], "Vbx\t20\tdm3");
    EXPECT_EQ(lines[1], "Rbx\t0.8\tkg/s");
    // A box report has five lines; what follows them is the derived output for the fitted box.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 5, lines.end()), Lines(truth.out));
}

// A report's value of `name`, or NaN.
double ReportValue(const std::string& out, const std::string& name) {
    for (const std::string& line : Lines(out)) {
        // The tab in the prefix keeps Bl from matching Bl_min. stod stops at the tab before the
        // unit, so "Bl\t7.5\tN/A" gives 7.5. The first matching line counts.
        if (line.rfind(name + "\t", 0) == 0) return std::stod(line.substr(name.size() + 1));
    }
    // NaN is within no tolerance, so a missing name fails the EXPECT_NEAR that uses it.
    return NAN;
}

// The woofer measured again with 10 g and 20 g on its cone, or in a 20 L box,
// gives Bl and Mms back without either typed; the report is the free-air one,
// with the masses' spread.
TEST(CliMeasurementTest, SecondMeasurementGivesBlAndMmsBack) {
    TempDir dir;
    const std::string zma = dir / "woofer.zma";
    ASSERT_EQ(RunCli(kWoofer + "--export Zspkr=" + zma).status, 0);
    // A later --set wins over the one in kWoofer, so 35 g stands for the 25 g cone with 10 g
    // added. Mms / Bl^2 then rises from 444.4 to 622.2 uF, and 10 g over the difference of 177.8
    // uF gives Bl^2 = 56.25, hence a Bl of 7.5.
    ASSERT_EQ(RunCli(kWoofer + "--set Mms=35 --export Zspkr=" + (dir / "m10.zma")).status, 0);
    ASSERT_EQ(RunCli(kWoofer + "--set Mms=45 --export Zspkr=" + (dir / "m20.zma")).status, 0);
    // The box changes the stiffness instead of the mass, which also separates Bl from the other
    // values.
    ASSERT_EQ(RunCli(kWoofer + "--set Vbx=20 --set Rbx=0.8 --export ZspkrInBox=" + (dir / "box.zma")).status, 0);
    const CliResult truth = RunCli(kWoofer + "--derived");
    // Bl and Mms start far from the truth, so a fit that kept either of them would miss the
    // expected values.
    const std::string start = "--set Bl=3 --set Mms=10 --fit-impedance " + zma;
    struct Case {
        std::string args;
        std::vector<std::string> names;  // the report's, in order
    };
    const std::vector<std::string> free_air{"Re", "Le",  "Cms", "Mms", "Rms",   "Bl",
                                            "fs", "Qms", "Qes", "Qts", "Vas", "error"};
    std::vector<std::string> with_spread = free_air;
    // One mass gives a single estimate of Bl. With two there is one from each, so the report adds
    // their range.
    with_spread.insert(with_spread.end(), {"Bl_min", "Bl_max", "spread"});
    const std::vector<Case> cases{
        {" --fit-added-mass " + (dir / "m10.zma") + "@10", free_air},
        {" --fit-added-mass " + (dir / "m10.zma") + "@10 --fit-added-mass=" + (dir / "m20.zma") + "@20", with_spread},
        {" --fit-test-box " + (dir / "box.zma") + "@20", free_air},
    };
    for (const Case& c : cases) {
        const CliResult fit = RunCli(start + c.args + " --derived");
        ASSERT_EQ(fit.status, 0) << c.args << fit.err;
        const auto lines = Lines(fit.out);
        ASSERT_GT(lines.size(), c.names.size()) << fit.out;
        // Compares the part before the first tab, which fixes both the names and their order.
        for (std::size_t i = 0; i < c.names.size(); ++i) EXPECT_EQ(lines[i].substr(0, lines[i].find('\t')), c.names[i]);
        EXPECT_NEAR(ReportValue(fit.out, "Bl"), 7.5, 1e-6) << c.args;
        EXPECT_NEAR(ReportValue(fit.out, "Mms"), 25, 1e-5) << c.args;
        EXPECT_NEAR(ReportValue(fit.out, "Cms"), 1.1, 1e-6) << c.args;
        if (c.names.size() > free_air.size()) {
            // Both masses come from exact curves, so the two estimates must agree and the range
            // must close on the true value.
            EXPECT_NEAR(ReportValue(fit.out, "Bl_min"), 7.5, 1e-6);
            EXPECT_NEAR(ReportValue(fit.out, "Bl_max"), 7.5, 1e-6);
            EXPECT_LT(ReportValue(fit.out, "spread"), 1e-4);
        }
        // The fields hold the woofer: its derived values follow, to their last digit shown (Lcms,
        // 61.875 mH, sits on a rounding edge).
        const auto derived = Lines(truth.out);
        // The count rules out extra lines between the report and the derived values, and after
        // them.
        ASSERT_EQ(lines.size(), c.names.size() + derived.size());
        for (const std::string& line : derived) {
            const std::string name = line.substr(0, line.find('\t'));
            const double expected = ReportValue(truth.out, name);
            // The 0.01 lets a value on a rounding edge fall either way: Lcms may show as 61.87 or
            // 61.88. The relative part allows for larger values.
            EXPECT_NEAR(ReportValue(fit.out, name), expected, 0.01 + 1e-6 * expected) << c.args << " " << name;
        }
    }
}

// Every output a run can write, into `dir`.
std::string AllOutputs(const TempDir& dir) {
    // The text starts with a space so that it can follow any arguments. --derived is included
    // because it would print, which gives the check for empty standard output something to catch.
    return " --derived --csv " + (dir / "out.csv") + " --png " + (dir / "out.png") + " --svg " + (dir / "out.svg") +
           " --write-param " + (dir / "out.param") + " --export Spl=" + (dir / "out.frd");
}

TEST(CliMeasurementTest, UsageErrorsWriteNothing) {
    TempDir dir;
    // The file does not exist, and neither do the .zma files named below. Status 2 instead of 1
    // thus shows that arguments are checked before any file is opened; five measurements are
    // refused for their number alone.
    const std::string m = " --measurement " + (dir / "m.frd");
    for (const std::string& args : {
             m + m + m + m + m,
             std::string(" --measurement="),
             std::string(" --fit-keep Mms"),
             std::string(" --fit-band 10-100"),
             std::string(" --fit-impedance a.zma --fit-keep bl"),
             std::string(" --fit-impedance a.zma --fit-band 100-10"),
             std::string(" --fit-impedance a.zma --fit-box b.zma"),
             std::string(" --fit-box b.zma --fit-keep Mms"),  // the box fit keeps the whole driver
             std::string(" --fit-keep Bl --fit-box b.zma"),
             std::string(" --fit-box="),
             std::string(" --fit-added-mass m.zma@10"),
             std::string(" --fit-impedance a.zma --fit-added-mass m.zma@10 --fit-keep Bl"),
             std::string(" --fit-box b.zma --fit-test-box t.zma@20"),
             std::string(" --fit-impedance a.zma --fit-added-mass m.zma@10 --fit-test-box t.zma@20"),
             std::string(" --fit-impedance a.zma --fit-test-box t.zma@20 --fit-test-box u.zma@30"),
             std::string(" --fit-impedance a.zma --fit-added-mass m.zma@0"),
             std::string(" --fit-impedance a.zma --fit-added-mass m.zma"),
             std::string(" --fit-impedance a.zma --fit-test-box t.zma@x"),
         }) {
        const CliResult r = RunCli(args + AllOutputs(dir));
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_EQ(Lines(r.err).size(), 1u) << args << r.err;
        EXPECT_EQ(r.out, "") << args;
        // The folder is shared by all cases and must still be empty after each, so the first case
        // that writes something is the one reported.
        EXPECT_TRUE(Listing(dir.path()).empty()) << args;
    }
    // Fit report and CSV would mix on one stream. The conflict is found from the arguments,
    // without a.zma being there.
    const CliResult both = RunCli("--fit-impedance a.zma --csv -");
    EXPECT_EQ(both.status, 2);
    EXPECT_EQ(both.err, "korvanel-cli: a fit reports on standard output, so --csv - cannot be used with it\n");
    EXPECT_EQ(both.out, "");
    const CliResult keep = RunCli("--fit-keep Bl --fit-box b.zma");
    EXPECT_EQ(keep.err, "korvanel-cli: --fit-keep goes with --fit-impedance only; --fit-box keeps the driver the fields "
                        "hold\n");
    const CliResult help = RunCli("--help");
    for (const char* opt :
         {"--measurement FILE", "--fit-impedance FILE", "--fit-box FILE", "--fit-keep", "--fit-band",
          "--fit-added-mass FILE@GRAMS", "--fit-test-box FILE@LITRES"}) {
        EXPECT_NE(help.out.find(opt), std::string::npos) << opt;
    }
}

// A measurement or fit file that cannot be read, or a fit that is refused:
// exit 1 with one message, and no output at all.
TEST(CliMeasurementTest, FileAndFitFailuresWriteNothing) {
    // Inputs live in their own folder, so the output folder of each case below can be required to
    // stay empty.
    TempDir in;
    const std::string good_zma = in / "woofer.zma";
    ASSERT_EQ(RunCli(kWoofer + "--export Zspkr=" + good_zma).status, 0);
    const std::string broken = in / "broken.frd";
    WriteBytes(broken, "10 80\n20 x\n");
    const std::string response = in / "response.frd";
    // The contents are a valid impedance export; only the name ends in .frd. The fit must
    // therefore refuse it by its extension.
    WriteBytes(response, ReadBytes(good_zma));
    // The free-air file again, as a second measurement that changed nothing.
    const std::string same = in / "same.zma";
    WriteBytes(same, ReadBytes(good_zma));
    struct Case {
        std::string args, message;
    };
    // The band 200-1000 leaves out the woofer's resonance: 25 g and 1.1 mm/N put it near 30 Hz. In
    // the last case both the band and the second file are unsuitable, and the message must name
    // the free-air file, so that fit is judged first.
    const std::vector<Case> cases{
        {"--measurement " + good_zma + " --measurement " + (in / "none.frd"),
         "korvanel-cli: File not found (" + (in / "none.frd") + ")"},
        {"--measurement " + broken, "korvanel-cli: Invalid input (" + broken + ", line 2)"},
        {"--fit-impedance " + (in / "none.zma"), "korvanel-cli: File not found (" + (in / "none.zma") + ")"},
        {"--fit-impedance " + response,
         "korvanel-cli: " + response + ": the fit takes an impedance measurement (.zma)"},
        {"--fit-impedance " + good_zma + " --fit-band 200-1000", "korvanel-cli: " + good_zma + ": "},
        {"--fit-box " + good_zma + " --measurement " + broken, "korvanel-cli: Invalid input (" + broken + ", line 2)"},
        {"--fit-impedance " + good_zma + " --fit-added-mass " + (in / "none.zma") + "@10",
         "korvanel-cli: File not found (" + (in / "none.zma") + ")"},
        {"--fit-impedance " + good_zma + " --fit-test-box " + response + "@20",
         "korvanel-cli: " + response + ": the fit takes an impedance measurement (.zma)"},
        {"--fit-impedance " + good_zma + " --fit-added-mass " + same + "@10",
         "korvanel-cli: " + same + ": its motional capacitance (Mms / Bl^2) does not grow with the added mass"},
        {"--fit-impedance " + good_zma + " --fit-test-box " + same + "@20",
         "korvanel-cli: " + same + ": its motional inductance (Bl^2 Cms) is not below the free-air one"},
        {"--fit-impedance " + good_zma + " --fit-test-box " + same + "@20 --fit-band 200-1000",
         "korvanel-cli: " + good_zma + ": "},
    };
    for (const Case& c : cases) {
        // A new folder for each case keeps a file left by one from being blamed on the next.
        TempDir out;
        const CliResult r = RunCli(c.args + AllOutputs(out));
        EXPECT_EQ(r.status, 1) << c.args;
        ASSERT_EQ(Lines(r.err).size(), 1u) << c.args << r.err;
        // Only the beginning is compared, because for some cases the expected text ends after the
        // file name and leaves the reason open.
        EXPECT_EQ(r.err.substr(0, c.message.size()), c.message) << c.args;
        EXPECT_EQ(r.out, "") << c.args;
        EXPECT_TRUE(Listing(out.path()).empty()) << c.args;
    }
}

}  // namespace
}  // namespace korvanel
