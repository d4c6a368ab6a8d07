#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/form/main/memory_fields.h"
#include "core/form/main/parameter_form.h"
#include "core/model/curve_quantity.h"
#include "core/model/frequency_grid.h"
#include "core/model/sweep.h"
#include "core/optimize/network_optimizer.h"

// The level the optimiser compares at, and how loud its result can play,
// checked against the swept curves of the designs it reports on.
namespace korvanel {
namespace {

using F = InputField;

OptimizeRequest Request() {
    ParameterForm form;
    MemoryInputFields fields(form);
    form.WriteDefaults(fields);
    OptimizeRequest r;
    r.design = form.Params();
    r.settings = SettingsForRange(kDefaultRangeIndex, true, true, false);
    r.target = DefaultTarget(r.design);
    r.band_low = 5.0;
    r.band_high = 500.0;
    r.free = {F::Rco1, F::Cco1, F::Rlu1, F::Rlu2, F::Clu1};
    r.series = ESeries::E12;
    return r;
}

OptimizeResult Optimized(const OptimizeRequest& r) {
    OptimizeResult out;
    std::string error;
    EXPECT_TRUE(OptimizeNetworks(r, out, error)) << error;
    return out;
}

// What a design's curves say over the band, read point by point.
struct ByHand {
    double mean = 0.0;                 // of Spl − target
    double max_from_fixed = 0.0;       // max |Spl − target − r.target.level|
    double smallest_ratio_db = INFINITY;  // 20·log10 k, k = limit / value, smallest limit and point
};

ByHand ReadCurves(const ParameterSet& design, const OptimizeRequest& r) {
    auto curves = std::make_unique<CurveStore>();
    SweepCurves(design, r.settings, *curves);
    ByHand h;
    int n = 0;
    for (std::size_t i = 0; i < kSweepPoints; ++i) {
        const double f = SweepFrequency(r.settings.freq_low, r.settings.decade_count, static_cast<int>(i));
        if (f < r.band_low || f > r.band_high) continue;
        const double d = curves->Amp(Curve::Spl)[i] - TargetLevel(r.target, f);
        h.mean += d;
        h.max_from_fixed = std::max(h.max_from_fixed, std::fabs(d - r.target.level));
        ++n;
        double k = INFINITY;
        if (r.limits.IsSet(Limit::Vamp)) k = std::min(k, r.limits[Limit::Vamp] / curves->Amp(Curve::AmpV)[i]);
        if (r.limits.IsSet(Limit::Xmax)) {
            const double mm = PhysicalAmplitude(Curve::SpeakerX, curves->Amp(Curve::SpeakerX)[i]);
            k = std::min(k, r.limits[Limit::Xmax] / mm);
        }
        h.smallest_ratio_db = std::min(h.smallest_ratio_db, 20.0 * std::log10(k));
    }
    h.mean /= n;
    return h;
}

Limits Set(double xmax_mm, double vamp_v) {
    Limits l;
    l[Limit::Xmax] = xmax_mm;
    l[Limit::Vamp] = vamp_v;
    return l;
}

TEST(OptimizeLevelTest, LevelAndMaxLevelAreThoseOfTheCurves) {
    const struct {
        const char* what;
        Limits limits;
    } cases[] = {
        {"no limit", Set(0, 0)},
        {"the amplifier's voltage", Set(0, 20)},
        {"excursion binding before the voltage", Set(0.5, 20)},
    };
    for (const auto& c : cases) {
        OptimizeRequest r = Request();
        r.limits = c.limits;
        const OptimizeResult out = Optimized(r);
        EXPECT_EQ(out.limited, c.limits.AnySet()) << c.what;
        const ByHand start = ReadCurves(r.design, r), result = ReadCurves(out.design, r);
        EXPECT_NEAR(out.start.level, start.mean, 1e-9) << c.what;
        EXPECT_NEAR(out.result.level, result.mean, 1e-9) << c.what;
        if (!c.limits.AnySet()) {
            EXPECT_TRUE(std::isnan(out.start.max_level) && std::isnan(out.result.max_level)) << c.what;
            continue;
        }
        ASSERT_TRUE(std::isfinite(result.smallest_ratio_db)) << c.what;
        EXPECT_NEAR(out.start.max_level, start.mean + start.smallest_ratio_db, 1e-9) << c.what;
        EXPECT_NEAR(out.result.max_level, result.mean + result.smallest_ratio_db, 1e-9) << c.what;
    }
    // The excursion does bind first in the last case: with the voltage alone the design plays louder.
    OptimizeRequest voltage = Request(), both = Request();
    voltage.limits = Set(0, 20);
    both.limits = Set(0.5, 20);
    EXPECT_GT(ReadCurves(Request().design, voltage).smallest_ratio_db,
              ReadCurves(Request().design, both).smallest_ratio_db + 1.0);
}

// The free level lets the optimiser flatten the response by dropping the
// whole passband (from the defaults over the whole range, by some 30 dB); a
// fixed one has to be reached, so the solve differs.
TEST(OptimizeLevelTest, AFixedLevelIsReachedNotOnlyReported) {
    OptimizeRequest free = Request();
    free.free = NetworkComponents(free.settings);
    free.band_low = 1.0;
    free.band_high = 1000.0;
    free.limits = Set(0, 20);
    OptimizeRequest fixed = free;
    fixed.target.level_fixed = true;
    fixed.target.level = 90.0;
    const OptimizeResult a = Optimized(free), b = Optimized(fixed);

    EXPECT_EQ(b.result.level, 90.0);
    EXPECT_EQ(b.start.level, 90.0);
    EXPECT_EQ(b.exact_dev.level, 90.0);
    // The deviations are taken from the target 90 dB up.
    EXPECT_NEAR(b.result.max_dev, ReadCurves(b.design, fixed).max_from_fixed, 1e-9);
    EXPECT_NEAR(b.start.max_dev, ReadCurves(fixed.design, fixed).max_from_fixed, 1e-9);
    EXPECT_NEAR(b.result.max_level, 90.0 + ReadCurves(b.design, fixed).smallest_ratio_db, 1e-9);
    // The free run's result sits far below 90 dB; the fixed run's holds it.
    EXPECT_LT(a.result.level, 85.0);
    EXPECT_NEAR(ReadCurves(b.design, fixed).mean, 90.0, 1.0);
    EXPECT_GT(ReadCurves(a.design, fixed).max_from_fixed, b.result.max_dev + 5.0);
    EXPECT_NE(a.rounded, b.rounded);
    // Rlu1, a gain the free level absorbs, is solved for only at a fixed level.
    const auto at = std::find(free.free.begin(), free.free.end(), F::Rlu1);
    const auto rlu1 = static_cast<std::size_t>(at - free.free.begin());
    ASSERT_LT(rlu1, free.free.size());
    EXPECT_EQ(a.exact[rlu1], (std::pair{F::Rlu1, free.design.Rlu1}));
    EXPECT_NE(b.exact[rlu1].second, free.design.Rlu1);
}

}  // namespace
}  // namespace korvanel
