/*
 * Checks the tolerance analysis from its parts up to whole runs. The table gives each value its
 * percentage, SampleDesign draws a design from it, and RunTolerance sweeps the samples and reduces
 * them to spreads per sweep point. The expected results come from closed forms, from curves swept
 * directly across the tolerance range, or from redrawing the same samples by seed and index.
 * Request and Only build the common input, and SweepScaled gives the reference curve for one
 * scaled value.
 */
#include "core/variation/tolerance_analysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <vector>

#include "core/form/main/memory_fields.h"
#include "core/headroom/headroom_curves.h"
#include "core/form/main/parameter_form.h"
#include "core/model/sweep.h"

namespace korvanel {
namespace {

using F = InputField;

// The defaults are written through the form, so the returned set holds what the form makes of them
// rather than a second list of numbers kept here.
ParameterSet DefaultDesign() {
    ParameterForm form;
    MemoryInputFields fields(form);
    form.WriteDefaults(fields);
    return form.Params();
}

// Nothing toleranced but what the test sets.
ToleranceTable Only(F f, double percent) {
    // A new table already gives resistors 1 % and capacitors 5 %. Both are cleared first, or those
    // values would vary along with f.
    ToleranceTable t;
    t.SetClass(ToleranceClass::Resistor, 0);
    t.SetClass(ToleranceClass::Capacitor, 0);
    t.SetValue(f, percent);
    return t;
}

// No curves are asked for here, so each test adds the ones it needs. The band from 10 to 1000 also
// bounds the points that the sensitivity test compares.
ToleranceRequest Request(const ToleranceTable& table, std::size_t samples) {
    ToleranceRequest r;
    r.design = DefaultDesign();
    r.settings = SettingsForRange(kDefaultRangeIndex, true, true, true);
    r.table = table;
    r.samples = samples;
    r.band_low = 10;
    r.band_high = 1000;
    return r;
}

// Gives the reference curves for a design with one input multiplied by factor; 1.0 gives the
// nominal curves and 1.01 a rise of 1 %.
std::unique_ptr<CurveStore> SweepScaled(const ParameterSet& design, const SweepSettings& s, F f, double factor) {
    ParameterSet p = design;
    p.Input(f) *= factor;
    ParameterForm form;  // the derived values as the form computes them
    // The scaled set goes in before RecomputeAll. Without that call the sweep would combine the
    // new input with derived values of the old one.
    form.MutableParams() = p;
    form.RecomputeAll();
    auto c = std::make_unique<CurveStore>();
    SweepCurves(form.Params(), s, *c);
    return c;
}

TEST(ToleranceTable, ClassesDefaultsOverridesAndDriverSpreads) {
    struct Case {
        F f;
        ToleranceClass c;
        double percent;
    };
    const Case cases[] = {{F::Rco1, ToleranceClass::Resistor, 1},  {F::Rzo2, ToleranceClass::Resistor, 1},
                          {F::Cgy, ToleranceClass::Capacitor, 5},  {F::Lzo1, ToleranceClass::Capacitor, 5},
                          {F::Cms, ToleranceClass::Driver, 0},     {F::Le, ToleranceClass::Driver, 0},
                          {F::Vbx, ToleranceClass::Box, 0},        {F::Rbx, ToleranceClass::Box, 0}};
    ToleranceTable t;
    for (const auto& c : cases) {
        EXPECT_EQ(ClassOf(c.f), c.c) << Info(c.f).name;
        EXPECT_EQ(t.Percent(c.f), c.percent) << Info(c.f).name;
    }
    t.SetClass(ToleranceClass::Resistor, 2);
    // A percentage set for one value wins over its class: Rco1 gets 0.5 while Rco2 follows the
    // class to 2.
    t.SetValue(F::Rco1, 0.5);
    EXPECT_EQ(t.Percent(F::Rco1), 0.5);
    EXPECT_EQ(t.Percent(F::Rco2), 2);
    t.UseDriverSpreads();
    EXPECT_EQ(t.Percent(F::Cms), 15);
    EXPECT_EQ(t.Percent(F::Rms), 15);
    EXPECT_EQ(t.Percent(F::Bl), 5);
    // Driver spreads do not cover each driver value: Le keeps its 0.
    EXPECT_EQ(t.Percent(F::Le), 0);
    EXPECT_EQ(t.Percent(F::InputLevel), 0);
    EXPECT_FALSE(Only(F::Rco1, 0).Any());
}

// The sampled values themselves: their percentiles against the closed forms
// of the two distributions, within sampling error.
TEST(ToleranceSampling, PercentilesOfASampledValueMatchTheDistribution) {
    const ParameterSet design = DefaultDesign();
    const double t = 0.10;
    struct Case {
        ToleranceDistribution d;
        double p, expected;  // relative deviation at quantile p
    };
    // The 95 % point of the standard normal distribution. The tolerance counts as three standard
    // deviations, so for t = 0.10 the expected Gauss deviation is 1.645 * 0.10 / 3, about 0.055,
    // against 0.09 for the uniform draw.
    const double z95 = 1.6448536269514722;
    const Case cases[] = {{ToleranceDistribution::Uniform, 0.05, -0.9 * t}, {ToleranceDistribution::Uniform, 0.5, 0},
                          {ToleranceDistribution::Uniform, 0.95, 0.9 * t},  {ToleranceDistribution::Gauss, 0.05, -z95 * t / 3},
                          {ToleranceDistribution::Gauss, 0.5, 0},           {ToleranceDistribution::Gauss, 0.95, z95 * t / 3}};
    for (const auto& c : cases) {
        std::vector<double> rel;
        for (std::uint64_t i = 0; i < 20000; ++i) {
            // The sample number i picks the draw while the seed stays at 7, so the test gives the
            // same numbers on each run. The 10 % must agree with t above.
            const ParameterSet p = SampleDesign(design, Only(F::Cms, 10), 7, i, c.d);
            rel.push_back(p.Cms / design.Cms - 1);
            // A value without a tolerance has to come through bit for bit, not multiplied by a
            // factor near 1.
            EXPECT_EQ(p.Mms, design.Mms);
            EXPECT_DOUBLE_EQ(p.Lcms, p.Bl * p.Cms * p.Bl);  // derived values follow
        }
        EXPECT_NEAR(Percentile(rel, c.p), c.expected, 0.004) << c.p;
    }
}

TEST(ToleranceStatistics, PercentileAndWilsonInterval) {
    // Deliberately unsorted: Percentile has to order the values itself.
    std::vector<double> v{5, 1, 4, 2, 3};
    EXPECT_DOUBLE_EQ(Percentile(v, 0.0), 1);
    EXPECT_DOUBLE_EQ(Percentile(v, 0.5), 3);
    // The rank is 0.9 * (5 - 1) = 3.6, so the result lies 0.6 of the way from 4 to 5.
    EXPECT_DOUBLE_EQ(Percentile(v, 0.9), 4.6);
    EXPECT_DOUBLE_EQ(Percentile(v, 1.0), 5);
    // For a 95 % interval with z = 1.96 the centre is (0.8 + 0.192) / 1.384 = 0.717 and the half
    // width 0.227, which gives 0.490 and 0.943.
    const YieldResult y = WilsonYield(8, 10);
    EXPECT_DOUBLE_EQ(y.yield, 0.8);
    EXPECT_NEAR(y.low, 0.4902, 1e-4);
    EXPECT_NEAR(y.high, 0.9433, 1e-4);
    // At a share of 1 the interval ends at 1 exactly, not a rounding below it.
    EXPECT_EQ(WilsonYield(10, 10).high, 1.0);
    EXPECT_EQ(WilsonYield(300, 300).high, 1.0);
    // With all samples passed the lower end reduces to n / (n + z^2) = 10 / 13.84 = 0.7225.
    EXPECT_NEAR(WilsonYield(10, 10).low, 0.7225, 1e-4);
    EXPECT_EQ(WilsonYield(0, 10).low, 0.0);
}

// One value within +-10 %, many uniform samples: the samples' extremes reach
// the envelope of the curves swept across that range, and never pass it.
TEST(ToleranceAnalysis, OneValueSpreadFillsTheEnvelopeOfItsRange) {
    ToleranceRequest r = Request(Only(F::Cms, 10), 2000);
    r.curves = {Curve::Spl, Curve::ZspkrInBox};
    TaskRunner runner(2);
    ToleranceResult out;
    ASSERT_TRUE(RunTolerance(r, runner, out));
    ASSERT_EQ(out.spreads.size(), 2u);
    for (const auto& s : out.spreads) {
        Samples lo, hi, plo, phi;
        lo.fill(INFINITY);
        hi.fill(-INFINITY);
        plo.fill(INFINITY);
        phi.fill(-INFINITY);
        // 81 factors from 0.9 to 1.1 in steps of 0.0025. The curves' extremes are searched inside
        // the range too, because a level need not rise or fall steadily with Cms.
        for (int k = 0; k <= 80; ++k) {
            const auto c = SweepScaled(r.design, r.settings, F::Cms, 0.9 + 0.2 * k / 80.0);
            for (std::size_t i = 0; i < kSweepPoints; ++i) {
                lo[i] = std::min(lo[i], c->Amp(s.curve)[i]);
                hi[i] = std::max(hi[i], c->Amp(s.curve)[i]);
                // The phase's spread is that of its difference to the nominal.
                double d = std::remainder(c->Phase(s.curve)[i] - s.phase.nominal[i], 360.0);
                // std::remainder may return either end of -180 to 180, and the half turn is kept
                // as +180. A phase of -179 against a nominal of 179 differs by -358, which becomes
                // 2, so the wrap does not look like a wide spread.
                if (d == -180.0) d = 180.0;
                plo[i] = std::min(plo[i], s.phase.nominal[i] + d);
                phi[i] = std::max(phi[i], s.phase.nominal[i] + d);
            }
        }
        for (std::size_t i = 0; i < kSweepPoints; i += 10) {
            // The small addend keeps the span above zero at points where the phase does not move.
            const double span = phi[i] - plo[i] + 1e-9;
            EXPECT_NEAR(s.phase.min[i], plo[i], 0.02 * span + 1e-9) << i;
            EXPECT_NEAR(s.phase.max[i], phi[i], 0.02 * span + 1e-9) << i;
        }
        for (std::size_t i = 0; i < kSweepPoints; i += 10) {
            const double span = hi[i] - lo[i] + 1e-12;
            // The first two checks allow only for rounding, since no sample may pass the envelope.
            // The next two allow a gap of 2 % of the span, because random draws come close to the
            // ends of the range without hitting them.
            EXPECT_GE(s.amplitude.min[i], lo[i] - 1e-9 * std::fabs(lo[i])) << i;
            EXPECT_LE(s.amplitude.max[i], hi[i] + 1e-9 * std::fabs(hi[i])) << i;
            EXPECT_LT(s.amplitude.min[i] - lo[i], 0.02 * span) << i;
            EXPECT_LT(hi[i] - s.amplitude.max[i], 0.02 * span) << i;
            EXPECT_LE(s.amplitude.p5[i], s.amplitude.p50[i]);
            EXPECT_LE(s.amplitude.p50[i], s.amplitude.p95[i]);
        }
    }
}

// Max SPL is +Inf where nothing limits: an infinite order statistic beside a
// finite one gives the infinity, never inf - inf = NaN.
TEST(ToleranceStatistics, PercentileOfInfinitiesIsNoNaN) {
    std::vector<double> v{1, 2, INFINITY, INFINITY};
    EXPECT_EQ(Percentile(v, 0.0), 1);
    // Rank 1.5 lies between 2 and +Inf, so the infinite neighbour decides.
    EXPECT_EQ(Percentile(v, 0.5), INFINITY);
    // Rank 2.7 lies between two infinities, where interpolating by their difference would give
    // NaN.
    EXPECT_EQ(Percentile(v, 0.9), INFINITY);
    std::vector<double> w{-INFINITY, -INFINITY, 3};
    EXPECT_EQ(Percentile(w, 0.25), -INFINITY);
    EXPECT_EQ(Percentile(w, 0.75), -INFINITY);
    // The last rank falls exactly on 3, so the infinities below it must not take part.
    EXPECT_EQ(Percentile(w, 1.0), 3);
}

// Rlu1 divides the Low-Up filter's transfer and nothing else: the LowUp level
// of a sample is the nominal's less 20 log10(1 + t u), u the sample's draw. So
// its percentiles are those of the draw, mapped: p of the level is 1 - p of
// the draw, whose quantile is 2p - 1 (uniform) or z_p / 3 (Gauss). The phase
// does not move at all.
TEST(ToleranceAnalysis, PercentilesOfALinearlyScaledCurveMatchTheirClosedForms) {
    const double t = 0.10;
    const double z95 = 1.6448536269514722;
    struct Case {
        ToleranceDistribution d;
        double q5, q95;  // the draw's 5th and 95th percentiles
        double tolerance_db;  // about four standard errors of the percentile
    };
    const Case cases[] = {{ToleranceDistribution::Uniform, -0.9, 0.9, 0.03},
                          {ToleranceDistribution::Gauss, -z95 / 3, z95 / 3, 0.04}};
    for (const Case& c : cases) {
        ToleranceRequest r = Request(Only(F::Rlu1, 100 * t), 4000);
        r.distribution = c.d;
        r.curves = {Curve::LowUp};
        TaskRunner runner(2);
        ToleranceResult out;
        ASSERT_TRUE(RunTolerance(r, runner, out));
        const CurveSpreads& s = out.spreads[0];
        // A draw of 0.9 divides the transfer by 1.09 and lowers the level by 20 log10(1.09), about
        // 0.75 dB. A larger draw means a lower level, which is why p5 is compared with q95 and p95
        // with q5.
        const auto level = [&](std::size_t i, double draw) { return s.amplitude.nominal[i] - 20 * std::log10(1 + t * draw); };
        for (std::size_t i = 0; i < kSweepPoints; i += 100) {
            EXPECT_NEAR(s.amplitude.p5[i], level(i, c.q95), c.tolerance_db) << i;
            EXPECT_NEAR(s.amplitude.p50[i], level(i, 0), c.tolerance_db) << i;
            EXPECT_NEAR(s.amplitude.p95[i], level(i, c.q5), c.tolerance_db) << i;
            EXPECT_NEAR(s.phase.p5[i], s.phase.nominal[i], 1e-9) << i;
            EXPECT_NEAR(s.phase.max[i], s.phase.nominal[i], 1e-9) << i;
            // 4000 uniform draws come very near -1 and 1, so the extremes can be predicted to 0.01
            // dB. For Gauss those points are three standard deviations out, and the extremes
            // scatter too much for that.
            if (c.d == ToleranceDistribution::Uniform) {
                EXPECT_NEAR(s.amplitude.min[i], level(i, 1), 0.01) << i;
                EXPECT_NEAR(s.amplitude.max[i], level(i, -1), 0.01) << i;
            }
        }
    }
}

// The extra curves likewise: a one-value tolerance spreads Max SPL and the
// group delay over the envelope of the curves swept across its range.
TEST(ToleranceAnalysis, ExtraCurvesSpreadFillsTheEnvelopeOfItsRange) {
    ToleranceRequest r = Request(Only(F::Cms, 10), 2000);
    r.extras = {ExtraCurve::GroupDelay, ExtraCurve::MaxSpl};
    // With this limit set, Max SPL is finite at the points checked below; an infinite value would
    // make the span useless.
    r.limits[Limit::Xmax] = 3;
    TaskRunner runner(2);
    ToleranceResult out;
    ASSERT_TRUE(RunTolerance(r, runner, out));
    // Ordinary and extra curves are reported in separate lists. The extra ones keep the order of
    // the request, so MaxSpl is at index 1, and a curve that was not requested is not found.
    EXPECT_TRUE(out.spreads.empty());
    ASSERT_EQ(out.extra_spreads.size(), 2u);
    EXPECT_EQ(FindSpread(out, ExtraCurve::MaxSpl), &out.extra_spreads[1]);
    EXPECT_EQ(FindSpread(out, ExtraCurve::MaxInput), nullptr);
    EXPECT_EQ(out.settings.use_zobel, r.settings.use_zobel);
    for (const ExtraSpread& s : out.extra_spreads) {
        Samples lo, hi;
        lo.fill(INFINITY);
        hi.fill(-INFINITY);
        for (int k = 0; k <= 80; ++k) {
            ParameterSet p = r.design;
            p.Cms *= 0.9 + 0.2 * k / 80.0;
            ParameterForm form;
            form.MutableParams() = p;
            // Must come before both calls below: the sweep and the extra curves read the derived
            // values, and ComputeExtraCurves adds its results to the store that was just swept.
            form.RecomputeAll();
            auto c = std::make_unique<CurveStore>();
            SweepCurves(form.Params(), r.settings, *c);
            ComputeExtraCurves(form.Params(), r.settings, r.limits, *c);
            // k = 40 gives the factor 0.9 + 0.1 = 1, the nominal design, so this pass also checks
            // the reported nominal curve.
            if (k == 40) {
                for (std::size_t i = 0; i < kSweepPoints; i += 50) {
                    EXPECT_NEAR(s.amplitude.nominal[i], c->extra.Amp(s.curve)[i], 1e-9 * std::fabs(c->extra.Amp(s.curve)[i]));
                }
            }
            for (std::size_t i = 0; i < kSweepPoints; ++i) {
                lo[i] = std::min(lo[i], c->extra.Amp(s.curve)[i]);
                hi[i] = std::max(hi[i], c->extra.Amp(s.curve)[i]);
            }
        }
        for (std::size_t i = 0; i < kSweepPoints; i += 10) {
            ASSERT_TRUE(std::isfinite(lo[i]) && std::isfinite(hi[i])) << i;
            // Where Cms hardly matters, the group delay's sum of slopes
            // rounds a little differently from one derivation to the other.
            const double rounding = 1e-7 * (1 + std::fabs(hi[i]));
            const double span = hi[i] - lo[i];
            EXPECT_GE(s.amplitude.min[i], lo[i] - rounding) << i;
            EXPECT_LE(s.amplitude.max[i], hi[i] + rounding) << i;
            EXPECT_LT(s.amplitude.min[i] - lo[i], 0.02 * span + rounding) << Info(s.curve).name << " " << i;
            EXPECT_LT(hi[i] - s.amplitude.max[i], 0.02 * span + rounding) << Info(s.curve).name << " " << i;
            EXPECT_LE(s.amplitude.p5[i], s.amplitude.p95[i]);
        }
    }
}

TEST(ToleranceAnalysis, SensitivitiesAreFiniteDifferencesRankedLargestFirst) {
    ToleranceTable t;
    t.UseDriverSpreads();
    // Zero samples are enough, as the ranking moves one value at a time and draws nothing.
    const ToleranceRequest r = Request(t, 0);
    TaskRunner runner(2);
    const auto ranked = RankSensitivities(r, runner);
    // With a factor of 1.0 the choice of Re makes no difference.
    const auto nominal = SweepScaled(r.design, r.settings, F::Re, 1.0);
    const Samples& f = nominal->Amp(Curve::Spl);  // only for its size
    ASSERT_GE(ranked.size(), 5u);
    for (std::size_t k = 0; k < ranked.size(); ++k) {
        if (k > 0) {
            // The order goes by magnitude, so a value that lowers the level strongly ranks above
            // one that raises it slightly.
            EXPECT_GE(std::fabs(ranked[k - 1].db_per_percent), std::fabs(ranked[k].db_per_percent));
        }
        // A rise of exactly 1 % makes the difference in dB already the figure per percent, with no
        // division.
        const auto up = SweepScaled(r.design, r.settings, ranked[k].value, 1.01);
        double worst = 0;
        for (std::size_t i = 0; i < f.size(); ++i) {
            const double freq = SweepFrequency(r.settings.freq_low, r.settings.decade_count, static_cast<int>(i));
            // Larger changes outside the band must not count, so the same limits as in the request
            // apply here.
            if (freq < r.band_low || freq > r.band_high) continue;
            const double d = up->Amp(Curve::Spl)[i] - nominal->Amp(Curve::Spl)[i];
            // Compared by magnitude but stored with its sign: of +0.02 and -0.05 dB, -0.05 is
            // kept.
            if (std::fabs(d) > std::fabs(worst)) worst = d;
        }
        EXPECT_NEAR(ranked[k].db_per_percent, worst, 1e-9) << Info(ranked[k].value).name;
    }
}

// Every statistic of every point, bit for bit, against the samples' curves
// swept one by one and each point's column summarised directly: over a curve
// the driver moves (every sample different), one it does not (every phase
// difference zero, every amplitude the nominal's), and a memory budget that
// splits the cells in the middle of a curve.
TEST(ToleranceAnalysis, SpreadsAreTheOrderStatisticsOfEachPointsSamples) {
    ToleranceRequest r = Request(ToleranceTable(), 301);
    r.table.SetClass(ToleranceClass::Resistor, 0);
    r.table.SetClass(ToleranceClass::Capacitor, 0);
    r.table.UseDriverSpreads();
    r.distribution = ToleranceDistribution::Gauss;
    r.curves = {Curve::Spl, Curve::LowUp, Curve::ZspkrInBox};
    // Room for 1500 points with two doubles for each sample. Changing the sample count scales the
    // budget with it, so the split stays at the same place.
    r.memory_budget = 1500 * 2 * sizeof(double) * r.samples;

    std::vector<std::unique_ptr<CurveStore>> swept;
    for (std::size_t i = 0; i < r.samples; ++i) {
        swept.push_back(std::make_unique<CurveStore>());
        // Sample i depends only on the design, table, seed, index and distribution, so this loop
        // redraws the very samples that RunTolerance uses, whichever thread handles them there.
        SweepCurves(SampleDesign(r.design, r.table, r.seed, i, r.distribution), r.settings, *swept.back());
    }
    TaskRunner runner(2);
    ToleranceResult out;
    ASSERT_TRUE(RunTolerance(r, runner, out));
    for (const CurveSpreads& s : out.spreads) {
        for (std::size_t k = 0; k < kSweepPoints; ++k) {
            std::vector<double> amp, diff;
            for (const auto& c : swept) {
                amp.push_back(c->Amp(s.curve)[k]);
                // Brings the difference into the range above -180 up to and including 180. For
                // -358, fmod leaves -358 and the last step adds 360 to give 2; exactly -180
                // becomes 180.
                double d = std::fmod(c->Phase(s.curve)[k] - s.phase.nominal[k], 360.0);
                if (d > 180.0) d -= 360.0;
                if (d <= -180.0) d += 360.0;
                diff.push_back(d);
            }
            const double nominal = s.phase.nominal[k];
            // The phase statistics are taken from the differences and the nominal is added last.
            // Adding it to each sample first would round differently and break the exact
            // comparison.
            const double want[] = {*std::min_element(amp.begin(), amp.end()), *std::max_element(amp.begin(), amp.end()),
                                   Percentile(amp, 0.05), Percentile(amp, 0.5), Percentile(amp, 0.95),
                                   nominal + *std::min_element(diff.begin(), diff.end()),
                                   nominal + *std::max_element(diff.begin(), diff.end()), nominal + Percentile(diff, 0.05),
                                   nominal + Percentile(diff, 0.5), nominal + Percentile(diff, 0.95)};
            const double got[] = {s.amplitude.min[k], s.amplitude.max[k], s.amplitude.p5[k], s.amplitude.p50[k],
                                  s.amplitude.p95[k], s.phase.min[k], s.phase.max[k], s.phase.p5[k],
                                  s.phase.p50[k], s.phase.p95[k]};
            for (std::size_t q = 0; q < std::size(want); ++q) {
                // 0.0 and -0.0 compare equal, so the sign is checked separately to make the match
                // hold for zeros as well.
                ASSERT_EQ(std::signbit(got[q]), std::signbit(want[q])) << CurveName(s.curve) << " point " << k << " statistic " << q;
                ASSERT_EQ(got[q], want[q]) << CurveName(s.curve) << " point " << k << " statistic " << q;
            }
        }
    }
}

TEST(ToleranceAnalysis, SameSeedSameResultWithOneOrTwoThreadsAndCancelLeavesOutputAlone) {
    ToleranceRequest r = Request(ToleranceTable(), 64);
    r.table.UseDriverSpreads();
    r.distribution = ToleranceDistribution::Gauss;
    r.curves = {Curve::Spl};
    // The limit is chosen so that some of the 64 samples pass and some fail; with none or all
    // passing, equal counts would prove little.
    r.yield_db = 0.3;
    TaskRunner one(1), two(2);
    ToleranceResult a, b;
    ASSERT_TRUE(RunTolerance(r, one, a));
    ASSERT_TRUE(RunTolerance(r, two, b));
    // Whole arrays are compared exactly, so the result must not depend on the order in which
    // threads finish their samples.
    EXPECT_EQ(a.spreads[0].amplitude.p95, b.spreads[0].amplitude.p95);
    EXPECT_EQ(a.spreads[0].phase.min, b.spreads[0].phase.min);
    EXPECT_EQ(a.yield.passed, b.yield.passed);
    EXPECT_GT(a.yield.passed, 0u);
    EXPECT_LT(a.yield.passed, 64u);
    r.seed += 1;
    ToleranceResult c;
    ASSERT_TRUE(RunTolerance(r, two, c));
    // A new seed must change the spread; otherwise the equalities above would also hold for a seed
    // that is ignored.
    EXPECT_NE(a.spreads[0].amplitude.p95, c.spreads[0].amplitude.p95);

    // A budget that holds 700 points at a time: the samples are swept twice,
    // the result the same.
    r.seed -= 1;
    r.memory_budget = 700 * 2 * sizeof(double) * r.samples;
    ToleranceResult blocks;
    ASSERT_TRUE(RunTolerance(r, two, blocks));
    EXPECT_EQ(blocks.spreads[0].amplitude.p5, a.spreads[0].amplitude.p5);
    EXPECT_EQ(blocks.spreads[0].phase.max, a.spreads[0].phase.max);
    EXPECT_EQ(blocks.yield.passed, a.yield.passed);

    // Starts from a filled result, so that a cancelled run which cleared or partly wrote its
    // output would be noticed.
    ToleranceResult kept = a;
    // The empty argument is the progress callback; the last one asks to cancel from its first call
    // on.
    EXPECT_FALSE(RunTolerance(r, two, kept, {}, [] { return true; }));
    EXPECT_EQ(kept.spreads[0].amplitude.p50, a.spreads[0].amplitude.p50);
    EXPECT_EQ(kept.yield.passed, a.yield.passed);
}

}  // namespace
}  // namespace korvanel
