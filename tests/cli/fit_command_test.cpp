/*
 * Checks how the command line fits a driver or its box to a measured impedance curve: first the
 * parsing of the options into FitOptions, then the fit itself through RunFit. The fits are round
 * trips: a Woofer form supplies known parameters, an impedance model turns them into a curve, and
 * RunFit must find them again from a form holding other values, type them into the fields and
 * report them as tab-separated rows. Options gather in one FitOptions call by call, so an earlier
 * option decides whether a later one is taken. A refusal must leave what was there before.
 */
#include "fit_command.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/form/main/memory_fields.h"
#include "core/model/math_helpers.h"
#include "core/text/number_text.h"

namespace korvanel::cli {
namespace {

TEST(FitCommandTest, ParseFitOptionTakesGoodValues) {
    FitOptions o;
    std::string error;
    EXPECT_TRUE(IsFitOption("--fit-band"));
    EXPECT_FALSE(IsFitOption("--fit"));
    EXPECT_TRUE(ParseFitOption("--fit-impedance", "woofer.zma", o, error)) << error;
    EXPECT_TRUE(ParseFitOption("--fit-keep", "Mms", o, error)) << error;
    // The hyphen that parts the limits also occurs in exponents, so the text cannot be split at
    // its first one: "5e-1-2.5e+3" is 0.5 to 2500 Hz.
    EXPECT_TRUE(ParseFitOption("--fit-band", "5e-1-2.5e+3", o, error)) << error;
    EXPECT_EQ(o.mode, FitMode::FreeAir);
    EXPECT_EQ(o.path, "woofer.zma");
    EXPECT_EQ(o.keep, FitKeep::Mms);
    EXPECT_EQ(o.band.low, 0.5);
    EXPECT_EQ(o.band.high, 2500);
    // Fresh options, as a second measurement in `o` would be refused. No --fit-keep is given here,
    // so Bl is the default.
    FitOptions box;
    EXPECT_TRUE(ParseFitOption("--fit-box", "boxed.zma", box, error)) << error;
    EXPECT_EQ(box.mode, FitMode::Box);
    EXPECT_EQ(box.keep, FitKeep::Bl);
}

TEST(FitCommandTest, ParseFitOptionErrors) {
    struct Case {
        const char* arg;
        const char* value;
        const char* error;
    };
    // Equal limits are refused like reversed ones. The minus that leads "-10-100" belongs to the
    // number and makes it negative, "10-100-" has text left over, and a decimal comma is not
    // accepted. The names for --fit-keep are case-sensitive.
    const std::vector<Case> cases{
        {"--fit-impedance", "", "--fit-impedance needs a file name"},
        {"--fit-box", "", "--fit-box needs a file name"},
        {"--fit-keep", "bl", "--fit-keep expects Bl or Mms, got 'bl'"},
        {"--fit-keep", "", "--fit-keep expects Bl or Mms, got ''"},
        {"--fit-band", "100", "--fit-band expects LOW-HIGH in Hz with 0 < LOW < HIGH, got '100'"},
        {"--fit-band", "200-100", "--fit-band expects LOW-HIGH in Hz with 0 < LOW < HIGH, got '200-100'"},
        {"--fit-band", "100-100", "--fit-band expects LOW-HIGH in Hz with 0 < LOW < HIGH, got '100-100'"},
        {"--fit-band", "0-100", "--fit-band expects LOW-HIGH in Hz with 0 < LOW < HIGH, got '0-100'"},
        {"--fit-band", "-10-100", "--fit-band expects LOW-HIGH in Hz with 0 < LOW < HIGH, got '-10-100'"},
        {"--fit-band", "10-inf", "--fit-band expects LOW-HIGH in Hz with 0 < LOW < HIGH, got '10-inf'"},
        {"--fit-band", "10,5-100", "--fit-band expects LOW-HIGH in Hz with 0 < LOW < HIGH, got '10,5-100'"},
        {"--fit-band", "10-100-", "--fit-band expects LOW-HIGH in Hz with 0 < LOW < HIGH, got '10-100-'"},
        {"--fit-sweep", "x", "unknown option '--fit-sweep'"},
    };
    for (const Case& c : cases) {
        // New options for each case, so that a low limit of 0 below can only be the initial value.
        FitOptions o;
        std::string error;
        EXPECT_FALSE(ParseFitOption(c.arg, c.value, o, error)) << c.arg << " " << c.value;
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(o.band.low, 0) << "a refused band is not taken";
    }
    // One measurement only.
    FitOptions o;
    std::string error;
    // The refusal must come before anything is stored: the mode and path of the first measurement
    // have to survive the second call.
    ASSERT_TRUE(ParseFitOption("--fit-impedance", "a.zma", o, error));
    EXPECT_FALSE(ParseFitOption("--fit-box", "b.zma", o, error));
    EXPECT_EQ(error, "only one of --fit-impedance and --fit-box may be given, once");
    EXPECT_EQ(o.mode, FitMode::FreeAir);
    EXPECT_EQ(o.path, "a.zma");
}

// A second measurement: FILE@VALUE split at the last "@", kept in SI; added
// masses repeat, a test box does not, and the two methods do not mix.
TEST(FitCommandTest, SecondMeasurementOptions) {
    FitOptions mass;
    std::string error;
    EXPECT_TRUE(IsFitOption("--fit-added-mass"));
    EXPECT_TRUE(IsFitOption("--fit-test-box"));
    ASSERT_TRUE(ParseFitOption("--fit-added-mass", "m@10.zma@10", mass, error)) << error;
    ASSERT_TRUE(ParseFitOption("--fit-added-mass", "m20.zma@2e1", mass, error)) << error;
    EXPECT_EQ(mass.second, SecondMethod::AddedMass);
    ASSERT_EQ(mass.further.size(), 2u);
    EXPECT_EQ(mass.further[0].path, "m@10.zma");
    EXPECT_DOUBLE_EQ(mass.further[0].value, 0.010);
    EXPECT_DOUBLE_EQ(mass.further[1].value, 0.020);
    FitOptions box;
    ASSERT_TRUE(ParseFitOption("--fit-test-box", "box.zma@20", box, error)) << error;
    EXPECT_EQ(box.second, SecondMethod::TestBox);
    EXPECT_DOUBLE_EQ(box.further.at(0).value, 0.020);

    // One text serves every clash: a box after a mass, a second box, a mass after a box. It is a
    // named string because `cases` keeps only its c_str() pointer, which must stay valid through
    // the loop.
    const std::string mixed = "--fit-added-mass (repeatable) or --fit-test-box (once) may be given, not both";
    struct Case {
        const char* arg;
        const char* value;
        const char* error;  // given after a first --fit-added-mass of the same driver when `after_mass`
        bool after_mass;
    };
    const std::vector<Case> cases{
        {"--fit-added-mass", "m.zma", "--fit-added-mass expects FILE@GRAMS with a positive number of GRAMS, got 'm.zma'",
         false},
        {"--fit-added-mass", "m.zma@0", "--fit-added-mass expects FILE@GRAMS with a positive number of GRAMS, got "
                                        "'m.zma@0'", false},
        {"--fit-added-mass", "@10", "--fit-added-mass expects FILE@GRAMS with a positive number of GRAMS, got '@10'",
         false},
        {"--fit-added-mass", "m.zma@10g", "--fit-added-mass expects FILE@GRAMS with a positive number of GRAMS, got "
                                          "'m.zma@10g'", false},
        {"--fit-test-box", "b.zma@-20", "--fit-test-box expects FILE@LITRES with a positive number of LITRES, got "
                                        "'b.zma@-20'", false},
        {"--fit-test-box", "b.zma@inf", "--fit-test-box expects FILE@LITRES with a positive number of LITRES, got "
                                        "'b.zma@inf'", false},
        {"--fit-test-box", "b.zma@20", mixed.c_str(), true},
    };
    for (const Case& c : cases) {
        FitOptions o;
        if (c.after_mass) {
            ASSERT_TRUE(ParseFitOption("--fit-added-mass", "m.zma@10", o, error));
        }
        // 1 where a mass was taken first, otherwise 0; a refused value must not leave a
        // half-filled entry behind.
        const std::size_t before = o.further.size();
        EXPECT_FALSE(ParseFitOption(c.arg, c.value, o, error)) << c.value;
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(o.further.size(), before) << c.value;
    }
    // `box` still holds the test box taken above, so both of these calls meet a method already
    // chosen.
    EXPECT_FALSE(ParseFitOption("--fit-test-box", "c.zma@20", box, error));
    EXPECT_EQ(error, mixed);
    EXPECT_FALSE(ParseFitOption("--fit-added-mass", "c.zma@20", box, error));
    EXPECT_EQ(error, mixed);

    // With the free-air fit and without --fit-keep only.
    EXPECT_TRUE(CheckSecondMeasurement(FitOptions{}, true, error));
    // Set by hand, since `box` was only given a second measurement so far. The flag tells whether
    // --fit-keep was given; `keep` alone could not, as its default Bl looks the same as a Bl asked
    // for.
    box.mode = FitMode::FreeAir;
    EXPECT_TRUE(CheckSecondMeasurement(box, false, error)) << error;
    EXPECT_FALSE(CheckSecondMeasurement(box, true, error));
    EXPECT_EQ(error, "--fit-test-box measures Bl and Mms, so --fit-keep cannot be used with it");
    // A second measurement needs the free-air one to compare with: no fit at all and a box fit are
    // refused with the same message.
    for (FitMode mode : {FitMode::None, FitMode::Box}) {
        mass.mode = mode;
        EXPECT_FALSE(CheckSecondMeasurement(mass, false, error));
        EXPECT_EQ(error, "--fit-added-mass needs --fit-impedance with the driver's free-air measurement");
    }
}

// An 8-inch woofer typed into the form over the defaults.
struct Woofer {
    // `form` has to stay ahead of `fields`: members are initialised in the order they are
    // declared, and `fields` is built on the form.
    ParameterForm form;
    MemoryInputFields fields{form};
    Woofer() {
        // The defaults go in first, or they would overwrite the woofer's values; fields not listed
        // keep them. The texts are in the fields' units, such as 25 g for Mms, while Params()
        // gives SI values, here 0.025 kg.
        form.WriteDefaults(fields);
        for (const auto& [f, text] : std::vector<std::pair<InputField, const char*>>{
                 {InputField::Sd, "220"}, {InputField::Bl, "7.5"}, {InputField::Re, "5.8"}, {InputField::Le, "0.9"},
                 {InputField::Cms, "1.1"}, {InputField::Mms, "25"}, {InputField::Rms, "1.2"},
                 {InputField::Vbx, "20"}, {InputField::Rbx, "0.8"}}) {
            fields.WriteText(f, text);
        }
    }
};

// Samples a model without noise at 401 points, 200 to a decade: i = 0 is 10 Hz, i = 200 is 100 Hz
// and i = 400 is 1000 Hz. The fit can therefore be held to an error near 0.
ImpedanceData Measure(const std::function<std::complex<double>(double)>& z) {
    ImpedanceData d;
    for (int i = 0; i <= 400; ++i) {
        const double f = 10 * std::pow(10.0, i / 200.0);
        d.freq.push_back(f);
        d.magnitude.push_back(std::abs(z(f)));
        d.phase_deg.push_back(RadToDeg(std::arg(z(f))));
    }
    return d;
}

std::vector<std::vector<std::string>> Rows(const std::string& report) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(report);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> cells;
        std::size_t start = 0;
        for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1) {
            cells.push_back(line.substr(start, tab - start));
        }
        // What follows the last tab is a cell even when empty. Rows such as Qms have no unit and
        // end in a tab; they must still give three cells.
        cells.push_back(line.substr(start));
        rows.push_back(cells);
    }
    return rows;
}

// Each report row: its name, value and unit; a value of nullptr is checked
// by number instead of by text.
struct Row {
    const char* name;
    const char* text;
    double value;
    const char* unit;
};

// A failed ASSERT here leaves only this function, not the calling test. The size checks come first
// because the lines after them index into the rows.
void ExpectReport(const std::string& report, const std::vector<Row>& expected) {
    const auto rows = Rows(report);
    ASSERT_EQ(rows.size(), expected.size()) << report;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& e = expected[i];
        ASSERT_EQ(rows[i].size(), 3u) << report;
        EXPECT_EQ(rows[i][0], e.name);
        EXPECT_EQ(rows[i][2], e.unit) << e.name;
        if (e.text) {
            EXPECT_EQ(rows[i][1], e.text) << e.name;
        } else {
            double v = 0;
            ASSERT_TRUE(ParseNumberToken(rows[i][1], true, v)) << e.name << " " << rows[i][1];
            // The fixed 1e-6 is for the "error" row: its expected value is 0, where a relative
            // bound alone would demand an exact 0.
            EXPECT_NEAR(v, e.value, 1e-6 * std::fabs(e.value) + 1e-6) << e.name;
        }
    }
}

// The woofer's own curve comes back in the fields' units; the values are
// typed into the fields, and the derived values follow them.
TEST(FitCommandTest, FreeAirReportAndFields) {
    Woofer truth;
    const ParameterSet p = truth.form.Params();
    FreeAirResult r{p.Re, p.Le, p.Cms, p.Mms, p.Rms, p.Bl, 0, 0, 0, 0, 0, 0};
    const ImpedanceData data = Measure([&r](double f) { return FreeAirImpedance(r, f); });

    // Start from another driver with the woofer's Mms: Bl is fitted.
    Woofer start;
    start.fields.WriteText(InputField::Bl, "10");
    start.fields.WriteText(InputField::Re, "4");
    FitOptions o;
    o.mode = FitMode::FreeAir;
    // An impedance curve alone cannot settle both Bl and Mms: twice the Bl with four times Mms and
    // Rms and a quarter of Cms gives the same curve. One of them must be held, and the start has
    // the right Mms but a wrong Bl.
    o.keep = FitKeep::Mms;
    std::ostringstream report;
    std::string error;
    ASSERT_TRUE(RunFit(o, data, start.form, start.fields, report, error)) << error;
    // Worked out apart from the fit: Mms 0.025 kg and Cms 0.0011 m/N give fs of about 30.35 Hz,
    // Qms 3.97 and Qes 0.49.
    const double fs = 1 / (2 * kPi * std::sqrt(p.Mms * p.Cms));
    const double qms = 2 * kPi * fs * p.Mms / p.Rms;
    const double qes = 2 * kPi * fs * p.Mms * p.Re / (p.Bl * p.Bl);
    ExpectReport(report.str(), {
                                   {"Re", "5.8", 0, "Ohm"},
                                   {"Le", "0.9", 0, "mH"},
                                   {"Cms", "1.1", 0, "mm/N"},
                                   {"Mms", "25", 0, "g"},
                                   {"Rms", "1.2", 0, "kg/s"},
                                   {"Bl", "7.5", 0, "N/A"},
                                   {"fs", nullptr, fs, "Hz"},
                                   {"Qms", nullptr, qms, ""},
                                   {"Qes", nullptr, qes, ""},
                                   {"Qts", nullptr, qms * qes / (qms + qes), ""},
                                   {"Vas", nullptr, p.Cms * p.Sd * p.Sd / 7.14e-6 * 1000, "dm3"},
                                   {"error", nullptr, 0, "%"},
                               });
    const ParameterSet& q = start.form.Params();
    // Mms is not in the list, as it is the value kept.
    for (InputField f : {InputField::Bl, InputField::Re, InputField::Le, InputField::Cms, InputField::Rms}) {
        // Each field reads back as its stored value.
        EXPECT_EQ(Info(f).conversion.ToStored(ParseEditValue(start.fields.Text(f))), q.Input(f)) << Info(f).name;
        EXPECT_NEAR(q.Input(f), p.Input(f), 1e-8 * p.Input(f)) << Info(f).name;
    }
    // Exact equality holds only for the same order of operations: Bl * Bl * Cms may round
    // differently from Bl * Cms * Bl.
    EXPECT_EQ(q.Lcms, q.Bl * q.Cms * q.Bl);
    EXPECT_EQ(q.Cmms, q.Mms / q.Bl / q.Bl);
    EXPECT_EQ(q.Rrms, q.Bl * q.Bl / q.Rms);
    // The box fields were never changed, so Qtc agrees again once the driver's values do.
    EXPECT_EQ(start.form.DerivedText(DerivedField::Qtc), truth.form.DerivedText(DerivedField::Qtc));
}

TEST(FitCommandTest, BoxReportAndFields) {
    Woofer truth;
    const ParameterSet p = truth.form.Params();
    const BoxResult box{p.Vbx, p.Rbx, 0, 0, 0};
    const ImpedanceData data = Measure([&](double f) { return BoxImpedance(p, box, f); });
    // Only the box is wrong in this start; the driver's values are already the woofer's, and the
    // box fit builds on them.
    Woofer start;
    start.fields.WriteText(InputField::Vbx, "50");
    start.fields.WriteText(InputField::Rbx, "0.1");
    FitOptions o;
    o.mode = FitMode::Box;
    o.band = {15, 500};
    std::ostringstream report;
    std::string error;
    ASSERT_TRUE(RunFit(o, data, start.form, start.fields, report, error)) << error;
    // The air in the box acts as a second spring, its compliance worked out from Vbx and Sd. For
    // 20 dm3 it is about 0.295 mm/N against the cone's 1.1, so `rise` is about 2.17 and fc about
    // 66 Hz.
    const double rise = std::sqrt(1 + p.Cms / (p.Vbx / (p.Sd * p.Sd) * 7.14e-6));
    const double fs = 1 / (2 * kPi * std::sqrt(p.Mms * p.Cms));
    // The same Qts as from Qms and Qes, here by the electrical side: Re and Rrms in parallel damp
    // Cmms. It is about 0.437, which makes Qtc about 0.95.
    const double qts = ParallelReal(p.Re, p.Rrms) * 2 * kPi * fs * p.Cmms;
    ExpectReport(report.str(), {
                                   {"Vbx", "20", 0, "dm3"},
                                   {"Rbx", "0.8", 0, "kg/s"},
                                   {"fc", nullptr, fs * rise, "Hz"},
                                   {"Qtc", nullptr, qts * rise, ""},
                                   {"error", nullptr, 0, "%"},
                               });
    EXPECT_NEAR(start.form.Params().Vbx, p.Vbx, 1e-8 * p.Vbx);
    EXPECT_EQ(start.form.DerivedText(DerivedField::Lcbx), truth.form.DerivedText(DerivedField::Lcbx));
    EXPECT_EQ(start.form.DerivedText(DerivedField::Rrbx), truth.form.DerivedText(DerivedField::Rrbx));
}

// A refused fit types nothing and reports nothing.
TEST(FitCommandTest, RefusedFitChangesNothing) {
    Woofer w;
    const ParameterSet p = w.form.Params();
    FreeAirResult r{p.Re, p.Le, p.Cms, p.Mms, p.Rms, p.Bl, 0, 0, 0, 0, 0, 0};
    const ImpedanceData data = Measure([&r](double f) { return FreeAirImpedance(r, f); });
    // The form already holds the right values, so comparing them afterwards could miss a fit that
    // typed them again; the count of handler runs would show it.
    const int runs = w.fields.handler_runs();
    // The first band, 200 to 1000 Hz, has plenty of points but lies far above the resonance near
    // 30 Hz; the second set of options names no fit at all.
    for (FitOptions o : {FitOptions{FitMode::FreeAir, "x", FitKeep::Bl, {200, 1000}, SecondMethod::None, {}}, FitOptions{}}) {
        std::ostringstream report;
        std::string error;
        EXPECT_FALSE(RunFit(o, data, w.form, w.fields, report, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(error.find('\n'), std::string::npos);
        EXPECT_EQ(report.str(), "");
    }
    EXPECT_EQ(w.fields.handler_runs(), runs);
}

}  // namespace
}  // namespace korvanel::cli
