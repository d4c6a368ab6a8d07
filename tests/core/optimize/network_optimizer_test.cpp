/*
 * Checks the search for component values that bring the chain's response close to a target within
 * a frequency band. A test fills an OptimizeRequest with design, switches, target, band, free
 * components and series, runs OptimizeNetworks and judges the OptimizeResult: the unrounded values
 * in exact, the series values in rounded, the finished design, and the deviations at the start,
 * for the exact values and for the final ones. DeviationOf computes those deviations a second time
 * from the values alone. Further tests cover the target's level, refused requests, progress,
 * cancelling and the text report.
 */
#include "core/optimize/network_optimizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/optimize/optimize_report.h"
#include "optimize_designs.h"

namespace korvanel {
namespace {

using F = InputField;
using testing::DefaultDesign;
using testing::OwnResponse;

// Lgy is derived from these three values, so a test that sets any of them through Input must call
// this before sweeping, or Lgy keeps the old product. With 270, 4.7e-7 and 1e5 it is 12.69.
void Refresh(ParameterSet& p) { p.Lgy = p.Rgy1 * p.Cgy * p.Rgy2; }

SweepSettings Chain(bool compensator, bool low_up) { return SettingsForRange(kDefaultRangeIndex, compensator, low_up, false); }

// A request that runs as it stands: every component of the switched-in networks is free. The
// series is left at its default, which the series test below takes to be E24.
OptimizeRequest DefaultRequest(bool compensator, bool low_up) {
    OptimizeRequest r;
    r.design = DefaultDesign();
    r.settings = Chain(compensator, low_up);
    r.target = DefaultTarget(r.design);
    r.band_low = 1.0;
    r.band_high = 1000.0;
    r.free = NetworkComponents(r.settings);
    return r;
}

// Every deviation reported is that of its values swept again.
void ExpectDeviationsOfTheValues(const OptimizeRequest& r, const OptimizeResult& out) {
    auto again = [&r](const ParameterSet& p) {
        return DeviationOf(p, r.settings, r.target, r.band_low, r.band_high);
    };
    // Both start as copies of the request's design, so components that were not free keep their
    // start values.
    ParameterSet exact = r.design, rounded = r.design;
    for (const auto& [f, v] : out.exact) exact.Input(f) = v;
    for (const auto& [f, v] : out.rounded) rounded.Input(f) = v;
    Refresh(exact);
    Refresh(rounded);
    // Exact equality is meant: the optimizer must report what a fresh sweep of its values gives,
    // not a figure carried along from the search.
    EXPECT_EQ(again(r.design).max_dev, out.start.max_dev);
    EXPECT_EQ(again(r.design).rms_dev, out.start.rms_dev);
    EXPECT_EQ(again(exact).max_dev, out.exact_dev.max_dev);
    EXPECT_EQ(again(exact).rms_dev, out.exact_dev.rms_dev);
    EXPECT_EQ(again(rounded).max_dev, out.result.max_dev);
    EXPECT_EQ(again(rounded).rms_dev, out.result.rms_dev);
    EXPECT_EQ(again(out.design).rms_dev, out.result.rms_dev);
    // The returned design must carry an Lgy that matches its rounded components, not the one it
    // started with.
    EXPECT_EQ(out.design.Lgy, rounded.Lgy);
}

TEST(OptimizeTargetTest, LevelsOfTheHighPassAndOfAFile) {
    OptimizeTarget t;
    t.fc = 30.0;
    t.q = 0.5;
    EXPECT_NEAR(TargetLevel(t, 30.0), 20 * std::log10(0.5), 1e-12);  // |H(jωc)| = Q
    EXPECT_NEAR(TargetLevel(t, 0.3), -80.0, 0.001);                  // 40 dB per decade far below
    EXPECT_NEAR(TargetLevel(t, 30000.0), 0.0, 1e-5);

    OptimizeTarget file;
    file.from_file = true;
    file.freq = {10.0, 100.0, 1000.0};
    file.level_db = {80.0, 90.0, 70.0};
    EXPECT_DOUBLE_EQ(TargetLevel(file, 10.0), 80.0);
    // The level runs linearly over log f between two points: sqrt(1000) = 31.6 Hz is halfway from
    // 10 to 100 Hz, so it gets (80 + 90) / 2 = 85 dB.
    EXPECT_NEAR(TargetLevel(file, std::sqrt(1000.0)), 85.0, 1e-12);  // halfway in log f
    EXPECT_NEAR(TargetLevel(file, 1000.0 / std::sqrt(10.0)), 80.0, 1e-12);
    EXPECT_DOUBLE_EQ(TargetLevel(file, 1000.0), 70.0);
    // Outside the file's frequencies the level is NaN rather than an extended curve.
    EXPECT_TRUE(std::isnan(TargetLevel(file, 9.99)));
    EXPECT_TRUE(std::isnan(TargetLevel(file, 1000.1)));
}

TEST(OptimizeTargetTest, BoxCutoffOfTheDefaultDesign) {
    // 1 / (2π sqrt(Mms Ctot)) with Ctot = Cms in series with the 41 litres of air behind 466 cm².
    EXPECT_NEAR(BoxCutoff(DefaultDesign()), 40.9942, 1e-3);
    // The default target sits below the box's own cutoff, at 0.7 * 40.9942 = 28.7 Hz.
    EXPECT_NEAR(DefaultTarget(DefaultDesign()).fc, 0.7 * 40.9942, 1e-3);
    EXPECT_DOUBLE_EQ(DefaultTarget(DefaultDesign()).q, 0.707);
}

TEST(OptimizeProblemTest, RefusesWhatCannotRun) {
    const struct {
        const char* what;
        // Spoils one thing in a request that otherwise runs. Lambdas without captures convert to
        // this plain function pointer.
        void (*change)(OptimizeRequest&);
        const char* message;
    } cases[] = {
        {"runnable", [](OptimizeRequest&) {}, ""},
        {"no network", [](OptimizeRequest& r) { r.settings.use_compensator = false; },
         "no network is switched into the chain"},
        {"not in the chain", [](OptimizeRequest& r) { r.free = {F::Rco1, F::Rlu2}; },
         "Rlu2 is not a component of a network in the chain"},
        {"not a network's", [](OptimizeRequest& r) { r.free = {F::Re}; },
         "Re is not a component of a network in the chain"},
        {"none free", [](OptimizeRequest& r) { r.free.clear(); }, "no component is free"},
        {"twice", [](OptimizeRequest& r) { r.free = {F::Cco1, F::Rco1, F::Cco1}; }, "Cco1 is listed twice"},
        {"no start value", [](OptimizeRequest& r) { r.design.Rco2 = 0; }, "Rco2 has no positive value to start from"},
        {"band reversed", [](OptimizeRequest& r) { r.band_low = 200; r.band_high = 100; },
         "the band is empty: its low limit is not below its high limit"},
        {"band of no points", [](OptimizeRequest& r) { r.band_low = 100.0; r.band_high = 100.2; },
         "the band is empty: it holds fewer than 2 sweep points"},
        {"band not finite", [](OptimizeRequest& r) { r.band_high = NAN; }, "the band's limits are not finite"},
        {"band below", [](OptimizeRequest& r) { r.band_low = 0.5; }, "the band lies outside the sweep range"},
        {"band above", [](OptimizeRequest& r) { r.band_high = 1001; }, "the band lies outside the sweep range"},
        {"no fc", [](OptimizeRequest& r) { r.target.fc = 0; }, "the target needs a positive finite fc and Q"},
        {"no q", [](OptimizeRequest& r) { r.target.q = INFINITY; }, "the target needs a positive finite fc and Q"},
        {"level not finite",
         [](OptimizeRequest& r) {
             r.target.level_fixed = true;
             r.target.level = NAN;
         },
         "the target's level is not finite"},
        {"empty file", [](OptimizeRequest& r) { r.target.from_file = true; }, "the target file holds no response"},
        {"file short of the band",
         [](OptimizeRequest& r) {
             r.target.from_file = true;
             // The file starts at 2 Hz but the band at 1 Hz, so only the low end is uncovered.
             r.target.freq = {2.0, 1000.0};
             r.target.level_db = {80.0, 80.0};
         },
         "the target file does not cover the band"},
    };
    for (const auto& c : cases) {
        // Only the compensator is in the chain, so Rlu2 counts as foreign. In the "no network"
        // case the free list still names the compensator's parts, and the message expected there
        // shows that the switches are checked before the list.
        OptimizeRequest r = DefaultRequest(true, false);
        c.change(r);
        EXPECT_EQ(OptimizeProblem(r), c.message) << c.what;
        // The runnable case ends here; the others go on to show that OptimizeNetworks refuses with
        // the same message.
        if (*c.message == '\0') continue;
        OptimizeResult out;
        std::string error;
        EXPECT_FALSE(OptimizeNetworks(r, out, error)) << c.what;
        EXPECT_EQ(error, c.message) << c.what;
    }
}

// A design's own response, its values then moved away, is found again.
TEST(NetworkOptimizerTest, ReachesAReachableTargetExactly) {
    const struct {
        const char* what;
        bool compensator, low_up;
        // The free components and what each start value is multiplied by; a factor of 1.0 leaves a
        // component free but unmoved.
        std::vector<std::pair<F, double>> factors;
        double band_low, band_high;
    } cases[] = {
        {"compensator", true, false,
         {{F::Rco1, 1.3}, {F::Rco2, 0.8}, {F::Cco1, 0.8}, {F::Rgy1, 1.3}, {F::Cgy, 1.3}}, 10.0, 1000.0},
        {"low-up", false, true, {{F::Rlu2, 0.8}, {F::Rlu3, 1.3}, {F::Clu1, 1.3}}, 1.0, 300.0},
        {"both, gain and product pair free too", true, true,
         {{F::Rco1, 0.8}, {F::Cco1, 1.3}, {F::Rgy2, 1.3}, {F::Cgy, 1.0}, {F::Rlu1, 1.3}, {F::Clu1, 0.8}}, 5.0,
         500.0},
    };
    for (const auto& c : cases) {
        OptimizeRequest r;
        r.settings = Chain(c.compensator, c.low_up);
        const ParameterSet original = DefaultDesign();
        // The target is the unmoved design's own response, so a set of values with no deviation is
        // known to exist. The test judges the deviation and not a return to the old values: Rgy2
        // and Cgy, for one, enter Lgy only as a product.
        r.target = OwnResponse(original, r.settings);
        r.design = original;
        for (const auto& [f, factor] : c.factors) {
            r.design.Input(f) *= factor;
            // The free list takes the order of the factors, and the result is checked below to
            // keep that order.
            r.free.push_back(f);
        }
        Refresh(r.design);
        r.band_low = c.band_low;
        r.band_high = c.band_high;
        r.series = ESeries::Exact;
        OptimizeResult out;
        std::string error;
        ASSERT_TRUE(OptimizeNetworks(r, out, error)) << c.what << ": " << error;
        // Makes sure the moved start is really off the target, or the next check could pass
        // without any search.
        EXPECT_GT(out.start.max_dev, 0.5) << c.what;
        EXPECT_LT(out.result.max_dev, 0.01) << c.what;
        ASSERT_EQ(out.exact.size(), r.free.size());
        for (std::size_t k = 0; k < r.free.size(); ++k) {
            EXPECT_EQ(out.exact[k].first, r.free[k]);
            // With ESeries::Exact rounding changes nothing, so both lists must agree pair by pair.
            EXPECT_EQ(out.rounded[k], out.exact[k]);
        }
        ExpectDeviationsOfTheValues(r, out);
    }
}

TEST(NetworkOptimizerTest, SeriesValuesNoWorseThanPlainRounding) {
    OptimizeRequest r = DefaultRequest(true, true);
    OptimizeResult out;
    std::string error;
    ASSERT_TRUE(OptimizeNetworks(r, out, error)) << error;
    EXPECT_LT(out.exact_dev.rms_dev, out.start.rms_dev);
    // The yardstick: each exact value rounded on its own, without regard to the others. The search
    // over series values may end at this very set, hence "less or equal" below.
    ParameterSet plain = r.design;
    for (const auto& [f, v] : out.exact) plain.Input(f) = RoundToSeries(v, ESeries::E24);
    Refresh(plain);
    EXPECT_LE(out.result.rms_dev, DeviationOf(plain, r.settings, r.target, 1.0, 1000.0).rms_dev);
    for (const auto& [f, v] : out.rounded) {
        // A value that rounds to itself is a value of the series.
        EXPECT_EQ(RoundToSeries(v, ESeries::E24), v) << Info(f).name;
        EXPECT_EQ(out.design.Input(f), v);
    }
    ExpectDeviationsOfTheValues(r, out);
}

// The series search steps only as far as the solve searched: within the
// series values nearest start/100 and start×100, even for a value the
// response barely feels (Rco2 with the compensator alone ran off to 1e14).
TEST(NetworkOptimizerTest, SeriesSearchStaysWithinTheSearchedRange) {
    for (const auto& [compensator, low_up] : {std::pair{true, false}, std::pair{false, true}, std::pair{true, true}}) {
        OptimizeRequest r = DefaultRequest(compensator, low_up);
        OptimizeResult out;
        std::string error;
        ASSERT_TRUE(OptimizeNetworks(r, out, error)) << error;
        for (const auto& [f, v] : out.rounded) {
            const double start = r.design.Input(f);
            // The limits are rounded too because the nearest series value may lie slightly outside
            // start/100 or start×100. A start of 3900 in E24 allows 39 up to 390000; the factor
            // 1e-12 absorbs floating-point error in the scaling.
            EXPECT_GE(v, RoundToSeries(start / 100.0, r.series) * (1 - 1e-12)) << Info(f).name;
            EXPECT_LE(v, RoundToSeries(start * 100.0, r.series) * (1 + 1e-12)) << Info(f).name;
        }
    }
}

TEST(NetworkOptimizerTest, ProgressRisesWithinZeroToOne) {
    OptimizeRequest r = DefaultRequest(false, true);
    r.series = ESeries::E12;
    double last = 0.0;
    int calls = 0;
    bool rising = true;
    OptimizeResult out;
    std::string error;
    ASSERT_TRUE(OptimizeNetworks(r, out, error, [&](double p) {
        // Equal values in a row are allowed; only a step back or a value above 1 fails. Since last
        // starts at 0, a negative first value fails as well.
        rising = rising && p >= last && p <= 1.0;
        last = p;
        // The return value tells the optimizer whether to go on; this one is true on every call
        // and counts along.
        return ++calls > 0;
    }));
    EXPECT_TRUE(rising);
    EXPECT_GT(calls, 10);
}

TEST(NetworkOptimizerTest, CancelStopsWithoutResult) {
    // The number of times the callback says yes before it says no, chosen to stop the run at its
    // very start, early and far in.
    for (int allowed : {0, 1, 7, 60, 400}) {
        OptimizeRequest r = DefaultRequest(true, false);
        int calls = 0;
        OptimizeResult out;
        // A leftover entry, to show that a cancelled run empties the result instead of leaving old
        // values in it.
        out.exact.emplace_back(F::Rco1, 1.0);
        std::string error;
        // With allowed = 0 the first answer is already no, so one call is expected; in general it
        // is allowed + 1. A run that finished before the no came would return true and fail here.
        EXPECT_FALSE(OptimizeNetworks(r, out, error, [&](double) { return calls++ < allowed; })) << allowed;
        EXPECT_EQ(error, "cancelled") << allowed;
        EXPECT_TRUE(out.exact.empty() && out.rounded.empty()) << allowed;
        EXPECT_EQ(calls, allowed + 1) << "asked again after a no";
    }
}

TEST(OptimizeReportTest, ValuesInDisplayUnitsThenDeviations) {
    OptimizeResult r;
    // Values are held in base units and shown in each field's own: 3900 becomes 3.9 kOhm and
    // 330e-9 becomes 330 nF.
    r.rounded = {{F::Rco1, 3900.0}, {F::Cco1, 1.2e-6}, {F::Clu1, 330e-9}};
    // In order: largest deviation, rms deviation, level and highest level, as the expected lines
    // below show.
    r.result = {0.25, 0.125, 61.5, 70.25};
    r.start = {3.0, 1.0 / 3.0, 90.0, 104.0};
    std::vector<std::array<std::string, 3>> expected{
        {"Rco1", "3.9", "kOhm"},       {"Cco1", "1.2", "uF"},         {"Clu1", "330", "nF"},
        {"max_dev", "0.25", "dB"},     {"rms_dev", "0.125", "dB"},    {"start_max_dev", "3", "dB"},
        {"start_rms_dev", "0.333333333", "dB"}, {"level", "61.5", "dB"}, {"start_level", "90", "dB"},
    };
    // The levels a limit allows only when one was set.
    for (bool limited : {false, true}) {
        // The unlimited pass has to come first, because expected only grows: the second pass adds
        // the two level lines at its end.
        r.limited = limited;
        if (limited) {
            expected.push_back({"max_level", "70.25", "dB"});
            expected.push_back({"start_max_level", "104", "dB"});
        }
        const auto lines = OptimizeReport(r);
        // Must stop the test on a mismatch, since the loop indexes expected by the number of lines
        // returned.
        ASSERT_EQ(lines.size(), expected.size());
        for (std::size_t k = 0; k < lines.size(); ++k) {
            EXPECT_EQ(lines[k].name, expected[k][0]);
            EXPECT_EQ(lines[k].value, expected[k][1]);
            EXPECT_EQ(lines[k].unit, expected[k][2]);
        }
    }
}

}  // namespace
}  // namespace korvanel
