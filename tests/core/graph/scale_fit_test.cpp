#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "core/graph/reference_curves.h"
#include "core/graph/scale_fit.h"
#include "core/graph/shown_traces.h"

namespace korvanel {
namespace {

// Per Div positions 0..3 stand for 1, 3, 10 and 20; Offset -100..100 for itself. On 10 divisions the plot
// shows -offset * per_div at the bottom to (10 - offset) * per_div at the top.
TEST(ScaleFitTest, SmallestPerDivThatShowsEverythingCentred) {
    const struct {
        double low, high;
        std::int32_t divs;
        AmplitudeFit expected;
    } cases[] = {
        {80.0, 80.0, 10, {0, -75}},    // flat: 1 dB per division around it, 75 .. 85
        {0.0, 100.0, 10, {2, 0}},      // 100 dB: 10 per division, 0 .. 100 exactly
        {-10.0, 110.0, 10, {3, 3}},    // 120 dB: 20 per division, -60 .. 140
        {2.0, 9.0, 10, {0, 0}},        // 7 dB: 1 per division, 0 .. 10
        {2.0, 12.5, 10, {1, 3}},       // 10.5: 3 per division, -9 .. 21
        {-500.0, 500.0, 10, {3, 5}},   // more than any scale holds: the widest, centred
        {80.0, 80.0, 4, {0, -78}},     // fewer divisions
        {2000.0, 2000.0, 10, {3, -95}},  // far up: only 20 per division reaches it
    };
    for (const auto& c : cases) {
        AmplitudeFit fit;
        ASSERT_TRUE(FitAmplitudeScale(c.low, c.high, c.divs, fit)) << c.low << " " << c.high;
        EXPECT_EQ(fit, c.expected) << c.low << " " << c.high << " -> " << fit.per_div_position << " "
                                   << fit.offset_position;
    }
    AmplitudeFit fit{1, 7};
    EXPECT_FALSE(FitAmplitudeScale(5.0, 4.0, 10, fit));
    EXPECT_FALSE(FitAmplitudeScale(std::numeric_limits<double>::quiet_NaN(), 4.0, 10, fit));
    EXPECT_FALSE(FitAmplitudeScale(0.0, std::numeric_limits<double>::infinity(), 10, fit));
    EXPECT_FALSE(FitAmplitudeScale(0.0, 1.0, 0, fit));
    EXPECT_EQ(fit, (AmplitudeFit{1, 7}));
}

TEST(ShownAmplitudeRangeTest, WhatIsDrawnAgainstTheAmplitudeScaleOnly) {
    auto curves = std::make_unique<CurveStore>();
    ShownTraces t;
    t.curves = curves.get();
    t.freq_low = 10;
    t.decades = 2;  // 10 .. 1000 Hz
    double low = 0.0, high = 0.0;
    EXPECT_FALSE(ShownAmplitudeRange(t, low, high));  // nothing shown
    curves->Amp(Curve::SpeakerX).fill(35.0);  // 3.5 mm, drawn in 0.1 mm
    curves->Amp(Curve::SpeakerX)[7] = std::numeric_limits<double>::quiet_NaN();
    curves->Amp(Curve::SpeakerX)[8] = std::numeric_limits<double>::infinity();
    curves->Phase(Curve::SpeakerX).fill(-170.0);  // on the phase scale: not counted
    curves->Amp(Curve::Spl).fill(500.0);          // not shown
    t.show[static_cast<std::size_t>(Curve::SpeakerX)] = true;
    ASSERT_TRUE(ShownAmplitudeRange(t, low, high));
    EXPECT_EQ(low, 35.0);
    EXPECT_EQ(high, 35.0);
    // A measurement counts where it lies on the axis; an extra curve where it holds values.
    const std::vector<Measurement> m{
        {MeasurementKind::Response, "mic.frd", {1, 20, 900, 5000}, {-50, 60, 70, 200}, {}}};
    t.measurements = m;
    t.extras[static_cast<std::size_t>(ExtraCurve::MaxSpl)] = true;  // no headroom: no values
    curves->extra.Amp(ExtraCurve::MaxSpl).fill(300.0);
    ASSERT_TRUE(ShownAmplitudeRange(t, low, high));
    EXPECT_EQ(low, 35.0);
    EXPECT_EQ(high, 70.0);
    t.extras[static_cast<std::size_t>(ExtraCurve::GroupDelay)] = true;
    curves->extra.Amp(ExtraCurve::GroupDelay).fill(-2.0);
    ASSERT_TRUE(ShownAmplitudeRange(t, low, high));
    EXPECT_EQ(low, -2.0);
    // The reference's shown curves, at its own frequencies.
    auto held = std::make_unique<CurveStore>();
    held->Amp(Curve::SpeakerX).fill(90.0);
    const auto reference = HoldReference(*held, SweepSettings{10, 2}, "old");
    t.reference = reference.get();
    ASSERT_TRUE(ShownAmplitudeRange(t, low, high));
    EXPECT_EQ(high, 90.0);
}

}  // namespace
}  // namespace korvanel
