/*
 * Checks the headroom curves of a swept design: how far the input may rise at a sweep point before
 * a limit is reached, and which limit that is. The parameterised test sets up a HeadroomDesign,
 * runs it, and compares the stored curves with ratios that WorkOut derives a second time from the
 * same sweep. The plain tests cover the ends: no limit set, a limit that applies to nothing, and
 * two designs that differ only in input level. In WorkOut a limit of 0 counts as not set.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <cctype>
#include <string>
#include <vector>

#include "core/model/math_helpers.h"
#include "headroom_design.h"

namespace korvanel {
namespace {

using testing::HeadroomDesign;

// The ratios of one point worked out from the curves in physical units, as
// a designer would with a calculator: the smallest and its limit.
struct ByHand {
    double k = std::numeric_limits<double>::infinity();
    std::string limit = "none";
};

// Each ratio is the limit over the present value, so it is the factor the input may grow by.
// SpeakerX and AmpI are divided by 10 first to reach the units of Xmax and Iamp.
ByHand WorkOut(const HeadroomDesign& d, std::size_t i) {
    const CurveStore& c = *d.curves;
    const double x_mm = c.Amp(Curve::SpeakerX)[i] / 10.0;
    const double amp_v = c.Amp(Curve::AmpV)[i];
    const double amp_i = c.Amp(Curve::AmpI)[i] / 10.0;
    const double z_box = c.Amp(Curve::ZspkrInBox)[i];
    const double i_vc = amp_v / z_box;
    // The amplitudes are taken as peak values, hence the half for mean power: 2 A through 6 ohms
    // gives 12 W, not 24.
    const double p_vc = i_vc * i_vc * d.P().Re / 2.0;
    std::vector<std::pair<double, std::string>> ratios;
    const Limits& l = d.limits;
    if (l[Limit::Xmax] > 0) ratios.push_back({l[Limit::Xmax] / x_mm, "Xmax"});
    if (l[Limit::Vamp] > 0) ratios.push_back({l[Limit::Vamp] / amp_v, "Vamp"});
    if (l[Limit::Iamp] > 0) ratios.push_back({l[Limit::Iamp] / amp_i, "Iamp"});
    // Heat grows with the square of the input, so the input factor is the root: 30 allowed against
    // 7.5 present gives 2, not 4.
    if (l[Limit::Pe] > 0) ratios.push_back({std::sqrt(l[Limit::Pe] / p_vc), "Pe"});
    if (l[Limit::Vline] > 0) {
        const bool comp = d.settings.use_compensator, lu = d.settings.use_low_up;
        if (comp && lu) {
            // With both networks in, the level after the compensator is held to Vline as well as
            // the amplifier voltage. Comp is in dB, so +20 turns an input of 0.5 into 5.
            const double v_comp = d.P().InputLevel * std::pow(10.0, c.Amp(Curve::Comp)[i] / 20.0);
            ratios.push_back({l[Limit::Vline] / v_comp, "Vline"});
        }
        if (comp || lu) ratios.push_back({l[Limit::Vline] / amp_v, "Vline"});
    }
    ByHand best;
    for (const auto& [k, name] : ratios) {
        // The strict comparison leaves k infinite and the name at "none" when the list is empty,
        // and on a tie keeps the ratio pushed first.
        if (k < best.k) best = {k, name};
    }
    return best;
}

std::string BindingName(std::uint8_t b) {
    return b == kNoBindingLimit ? "none" : std::string(Info(static_cast<Limit>(b)).name);
}

struct LimitCase {
    const char* what;
    bool comp, lu;
    double xmax, vamp, iamp, pe, vline;
    const char* binding;  // the limits that bind somewhere, in name order
};

class MaxSplTest : public ::testing::TestWithParam<LimitCase> {};

// Max SPL and Max Input at every tenth point against the ratios worked out
// by hand; the binding limit too.
TEST_P(MaxSplTest, AgreesWithTheRatiosWorkedOutByHand) {
    const LimitCase& lc = GetParam();
    HeadroomDesign d;
    d.Switches(lc.comp, lc.lu, true);
    d.limits[Limit::Xmax] = lc.xmax;
    d.limits[Limit::Vamp] = lc.vamp;
    d.limits[Limit::Iamp] = lc.iamp;
    d.limits[Limit::Pe] = lc.pe;
    d.limits[Limit::Vline] = lc.vline;
    const CurveStore& c = d.Run();
    ASSERT_TRUE(c.extra.headroom);
    std::set<std::string> seen;
    for (std::size_t i = 0; i < kSweepPoints; i += 10) {
        const ByHand h = WorkOut(d, i);
        // k is an amplitude factor, so in dB it is added to the Spl: k = 2 gives about 6.02 more.
        const double k_db = 20.0 * std::log10(h.k);
        EXPECT_NEAR(c.extra.Amp(ExtraCurve::MaxSpl)[i], c.Amp(Curve::Spl)[i] + k_db, 1e-9) << i;
        EXPECT_NEAR(c.extra.Amp(ExtraCurve::MaxInput)[i], 20.0 * std::log10(d.P().InputLevel * h.k), 1e-9) << i;
        EXPECT_EQ(BindingName(c.extra.binding[i]), h.limit) << i;
        const PointHeadroom at = HeadroomAt(c, d.P(), d.settings, d.limits, i);
        EXPECT_NEAR(at.k, h.k, 1e-12 * h.k) << i;
        EXPECT_EQ(at.binding, c.extra.binding[i]) << i;
        seen.insert(h.limit);
    }
    // Each case is chosen so that the limits take turns as the frequency changes.
    std::string binding;
    // The set has sorted the names and dropped repeats, so the text does not depend on which limit
    // binds first along the sweep.
    for (const std::string& name : seen) binding += (binding.empty() ? "" : " ") + name;
    EXPECT_EQ(binding, lc.binding);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, MaxSplTest,
    ::testing::Values(LimitCase{"Xmax alone", false, false, 5, 0, 0, 0, 0, "Xmax"},
                      LimitCase{"Xmax and Vamp", false, false, 1.5, 4, 0, 0, 0, "Vamp Xmax"},
                      LimitCase{"every limit, networks out", false, false, 1.5, 20, 3, 30, 2, "Iamp Xmax"},
                      LimitCase{"every limit, both networks", true, true, 4, 40, 5, 60, 30, "Iamp Xmax"},
                      LimitCase{"current and heat, compensator", true, false, 0, 0, 1.2, 1.5, 0, "Iamp Pe"},
                      LimitCase{"line level and cone, both networks", true, true, 0.2, 0, 0, 0, 0.9, "Vline Xmax"},
                      LimitCase{"line level, Low-Up", false, true, 0, 50, 0, 0, 1.5, "Vline"}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores in these names, and they must
        // differ within the suite: "line level, Low-Up" becomes line_level__Low_Up.
        std::string name;
        for (char ch : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

TEST(HeadroomTest, NoLimitLeavesMaxSplAndMaxInputEmptyButTheGroupDelay) {
    HeadroomDesign d;
    const CurveStore& c = d.Run();
    EXPECT_FALSE(c.extra.headroom);
    EXPECT_FALSE(c.extra.Available(ExtraCurve::MaxSpl));
    EXPECT_TRUE(c.extra.Available(ExtraCurve::GroupDelay));
    for (std::size_t i = 0; i < kSweepPoints; i += 100) {
        EXPECT_TRUE(std::isnan(c.extra.Amp(ExtraCurve::MaxSpl)[i]));
        EXPECT_TRUE(std::isnan(c.extra.Amp(ExtraCurve::MaxInput)[i]));
        EXPECT_EQ(c.extra.binding[i], kNoBindingLimit);
        EXPECT_TRUE(std::isfinite(c.extra.Amp(ExtraCurve::GroupDelay)[i]));
    }
}

// Vline watches the equaliser's stages only: with no network switched in it
// limits nothing, and Max SPL is then +Inf with no limit named.
TEST(HeadroomTest, LineLevelWithoutNetworksLimitsNothing) {
    HeadroomDesign d;
    d.limits[Limit::Vline] = 1.0;
    const CurveStore& c = d.Run();
    // One limit above 0 is enough to have the curves computed, even if it binds nowhere. Infinity
    // is a result here, while NaN in the test above means there is no curve.
    EXPECT_TRUE(c.extra.headroom);
    EXPECT_EQ(c.extra.Amp(ExtraCurve::MaxSpl)[500], std::numeric_limits<double>::infinity());
    EXPECT_EQ(c.extra.binding[500], kNoBindingLimit);
}

// Scaling the input scales every ratio's denominator: Max SPL stays, Max
// Input stays (it is an absolute level), the Spl moves.
TEST(HeadroomTest, MaxSplDoesNotDependOnTheInputLevel) {
    HeadroomDesign a, b;
    for (HeadroomDesign* d : {&a, &b}) {
        d->Switches(true, true, false);
        d->limits[Limit::Xmax] = 5;
        d->limits[Limit::Vamp] = 30;
        d->limits[Limit::Vline] = 2;
    }
    b.fields.WriteText(InputField::InputLevel, "0.25");
    a.Run();
    b.Run();
    // Equal levels would let the comparisons below pass without testing anything.
    ASSERT_NE(a.P().InputLevel, b.P().InputLevel);
    for (std::size_t i = 0; i < kSweepPoints; i += 50) {
        EXPECT_NEAR(a.curves->extra.Amp(ExtraCurve::MaxSpl)[i], b.curves->extra.Amp(ExtraCurve::MaxSpl)[i], 1e-9);
        EXPECT_NEAR(a.curves->extra.Amp(ExtraCurve::MaxInput)[i], b.curves->extra.Amp(ExtraCurve::MaxInput)[i], 1e-9);
        EXPECT_EQ(a.curves->extra.binding[i], b.curves->extra.binding[i]);
    }
}

}  // namespace
}  // namespace korvanel
