#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/optimize/network_optimizer.h"
#include "core/optimize/optimize_report.h"
#include "optimize_designs.h"

// The bounds of the values the optimiser gives: kept by the solve and by the
// series search, and said where they hold.
namespace korvanel {
namespace {

using F = InputField;
using testing::DefaultDesign;
using testing::OwnResponse;
using Values = std::vector<std::pair<F, double>>;

ParameterSet With(ParameterSet p, const Values& values) {
    for (const auto& [f, v] : values) p.Input(f) = v;
    p.Lgy = p.Rgy1 * p.Cgy * p.Rgy2;
    return p;
}

SweepSettings BothNetworks() { return SettingsForRange(kDefaultRangeIndex, true, true, false); }

OptimizeRequest BoundsRequest() {
    OptimizeRequest r;
    r.design = DefaultDesign();
    r.settings = BothNetworks();
    r.target = DefaultTarget(r.design);
    r.target.fc = 28.0;
    r.band_low = 1.0;
    r.band_high = 1000.0;
    r.free = NetworkComponents(r.settings);
    return r;
}

// A design of known values, its response the target, the optimiser started
// from the defaults with those components free.
OptimizeRequest HiddenTarget(const Values& hidden, ESeries series) {
    OptimizeRequest r = BoundsRequest();
    r.target = OwnResponse(With(r.design, hidden), r.settings);
    r.free.clear();
    for (const auto& [f, v] : hidden) r.free.push_back(f);
    r.series = series;
    return r;
}

OptimizeResult Bounded(const OptimizeRequest& r) {
    OptimizeResult out;
    std::string error;
    EXPECT_TRUE(OptimizeNetworks(r, out, error)) << error;
    return out;
}

void ExpectInside(const OptimizeRequest& r, const OptimizeResult& out, const char* what) {
    ASSERT_EQ(out.rounded.size(), r.free.size()) << what;
    ASSERT_EQ(out.at_bound.size(), r.free.size()) << what;
    for (std::size_t k = 0; k < r.free.size(); ++k) {
        const F f = r.free[k];
        const double low = LowBound(r.bounds, f), high = HighBound(r.bounds, f);
        for (double v : {out.exact[k].second, out.rounded[k].second, out.design.Input(f)}) {
            EXPECT_GE(v, low) << what << ": " << Info(f).name;
            EXPECT_LE(v, high) << what << ": " << Info(f).name;
        }
        EXPECT_EQ(RoundToSeries(out.rounded[k].second, r.series), out.rounded[k].second) << what;
        EXPECT_EQ(out.at_bound[k], SideOf(out.rounded[k].second, low, high, r.series)) << what;
    }
}

// From the defaults the solve once took Rco1 to 50 Ohm; bounds that bind
// much tighter hold several values, a start outside them is taken inside.
TEST(OptimizeBoundsTest, EveryChangedValueStaysInsideTheBounds) {
    const struct {
        const char* what;
        ESeries series;
        PartBounds bounds;
        Values start;  // changed from the defaults
    } cases[] = {
        {"defaults, E24", ESeries::E24, {}, {}},
        {"defaults, exact", ESeries::Exact, {}, {}},
        {"tight, E12", ESeries::E12, {1e3, 1e5, 1e-8, 1e-6}, {}},
        {"tight, exact", ESeries::Exact, {1e3, 1e5, 1e-8, 1e-6}, {}},
        {"started outside", ESeries::E24, {}, {{F::Rco1, 20.0}, {F::Cgy, 50e-6}, {F::Rlu3, 5e6}}},
    };
    for (const auto& c : cases) {
        OptimizeRequest r = BoundsRequest();
        r.series = c.series;
        r.bounds = c.bounds;
        r.design = With(r.design, c.start);
        const OptimizeResult out = Bounded(r);
        ExpectInside(r, out, c.what);
        EXPECT_LT(out.result.max_dev, 0.25 * out.start.max_dev) << c.what;
    }
    // Tight bounds hold somewhere, the default ones do not hold Rco1 any more.
    OptimizeRequest tight = BoundsRequest();
    tight.bounds = {1e3, 1e5, 1e-8, 1e-6};
    const OptimizeResult held = Bounded(tight);
    EXPECT_NE(std::count(held.at_bound.begin(), held.at_bound.end(), BoundSide::Inside),
              static_cast<long>(held.at_bound.size()));
    EXPECT_GT(Bounded(BoundsRequest()).rounded[0], (std::pair{F::Rco1, 100.0}));
}

// Known values inside the bounds, near them or not, are found from
// elsewhere; a value the target wants beyond a bound stops on it, and the
// report says so.
TEST(OptimizeBoundsTest, HiddenTargetsAreFoundAndABoundThatHoldsIsReported) {
    const struct {
        const char* what;
        Values hidden;
        ESeries series;
        double max_dev;
        std::vector<std::array<std::string, 3>> at_bound;  // the report's at_bound lines
    } cases[] = {
        {"compensator and Low-Up inside", {{F::Rco1, 2.2e3}, {F::Cco1, 680e-9}, {F::Rlu2, 22e3}, {F::Clu1, 150e-9}},
         ESeries::Exact, 0.01, {}},
        {"near the bounds", {{F::Rco1, 150.0}, {F::Rlu3, 680e3}, {F::Cco1, 6.8e-6}}, ESeries::Exact, 0.01, {}},
        {"series values, found again", {{F::Rco1, 1.5e3}, {F::Cco1, 2.2e-6}, {F::Clu1, 220e-9}}, ESeries::E24, 1e-9,
         {}},
        // Out of reach: only closer than the start.
        {"Rco1 below, Clu1 above", {{F::Rco1, 30.0}, {F::Clu1, 40e-6}}, ESeries::E24, 6.0,
         {{"at_bound", "Rco1", "low"}, {"at_bound", "Clu1", "high"}}},
        {"Rco1 below, exact", {{F::Rco1, 30.0}, {F::Cco1, 1.5e-6}}, ESeries::Exact, 3.0, {{"at_bound", "Rco1", "low"}}},
    };
    for (const auto& c : cases) {
        const OptimizeRequest r = HiddenTarget(c.hidden, c.series);
        const OptimizeResult out = Bounded(r);
        ExpectInside(r, out, c.what);
        EXPECT_GT(out.start.max_dev, 0.5) << c.what;
        EXPECT_LT(out.result.max_dev, c.max_dev) << c.what;
        std::vector<std::array<std::string, 3>> reported;
        for (const OptimizeReportLine& l : OptimizeReport(out)) {
            if (l.name == "at_bound") reported.push_back({l.name, l.value, l.unit});
        }
        EXPECT_EQ(reported, c.at_bound) << c.what;
        for (std::size_t k = 0; k < r.free.size(); ++k) {
            if (out.at_bound[k] == BoundSide::Low && c.series != ESeries::Exact) {
                EXPECT_EQ(out.rounded[k].second, LowBound(r.bounds, r.free[k])) << c.what;
            }
        }
    }
}

// The held level is the start's fitted one: the shape is reached without
// giving up the passband.
TEST(OptimizeBoundsTest, AHeldLevelIsTheStartsOwn) {
    OptimizeRequest free = BoundsRequest();
    OptimizeRequest held = free;
    held.target.level_held = true;
    const OptimizeResult a = Bounded(free), b = Bounded(held);
    EXPECT_EQ(b.result.level, b.start.level);
    EXPECT_EQ(b.exact_dev.level, b.start.level);
    EXPECT_EQ(b.start.level, a.start.level);
    EXPECT_EQ(b.start.max_dev, a.start.max_dev);
    // The free run buys its shape with some 25 dB of level; the held one
    // keeps the passband where it was, within a few dB, and still flattens.
    EXPECT_LT(a.result.level, a.start.level - 15.0);
    const Deviation fitted = DeviationOf(b.design, held.settings, free.target, held.band_low, held.band_high);
    EXPECT_NEAR(fitted.level, b.start.level, 3.0);
    EXPECT_LT(b.result.max_dev, 2.0);
    EXPECT_LT(b.result.max_dev, 0.1 * b.start.max_dev);
}

}  // namespace
}  // namespace korvanel
