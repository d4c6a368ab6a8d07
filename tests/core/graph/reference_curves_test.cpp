#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "core/graph/cursor_readout.h"
#include "core/graph/plot_curves.h"
#include "core/graph/recording_canvas.h"
#include "core/graph/reference_curves.h"
#include "core/model/frequency_grid.h"
#include "support/special_values.h"

namespace korvanel {
namespace {

using testing::kNaN;
using testing::kInf;

SweepSettings Range(std::int32_t freq_low, std::int32_t decades) {
    SweepSettings s;
    s.freq_low = freq_low;
    s.decade_count = decades;
    s.use_zobel = true;
    return s;
}

TEST(ReferenceCurvesTest, HoldCopiesCurvesAndKnowsItsFrequencies) {
    auto store = std::make_unique<CurveStore>();
    store->Amp(Curve::Spl)[7] = 91.5;
    const auto ref = HoldReference(*store, Range(10, 2), "box-a");
    store->Amp(Curve::Spl)[7] = 0.0;
    EXPECT_EQ(ref->curves.Amp(Curve::Spl)[7], 91.5);
    EXPECT_EQ(ref->name, "box-a");
    EXPECT_EQ(ref->settings.freq_low, 10);
    EXPECT_TRUE(ref->settings.use_zobel);
    for (int i : {0, 1, 500, 1000}) EXPECT_EQ(ref->freq[static_cast<std::size_t>(i)], SweepFrequency(10, 2, i));
}

struct BlendCase {
    std::uint32_t rgb;
    bool white;
    std::uint32_t blended_rgb;
};

TEST(ReferenceCurvesTest, BlendHalfWayRoundingUp) {
    for (const BlendCase& c : {BlendCase{0xFF0000, false, 0x800000}, {0xFF0000, true, 0xFF8080},
                               {0x010203, false, 0x010102}, {0x010203, true, 0x808181},
                               {0xFFFFFF, false, 0x808080}, {0x000000, true, 0x808080}}) {
        EXPECT_EQ(BlendTowardBackground(ColorFromRgb(c.rgb), c.white), ColorFromRgb(c.blended_rgb))
            << std::hex << c.rgb << " " << c.white;
    }
}

// amplitude[i] = i and phase[i] = -i / 2 over 1-100 Hz: linear in the index,
// so linear in log f.
TEST(ReferenceCurvesTest, ReferenceAtIsLinearInLogFrequency) {
    auto store = std::make_unique<CurveStore>();
    for (std::size_t i = 0; i < kSweepPoints; ++i) {
        store->Amp(Curve::AmpV)[i] = static_cast<double>(i);
        store->Phase(Curve::AmpV)[i] = -static_cast<double>(i) / 2.0;
    }
    store->Amp(Curve::AmpV)[300] = kInf;
    const auto ref = HoldReference(*store, Range(1, 2), "r");
    double a = 0.0, p = 0.0;
    for (const double step : {0.0, 0.5, 123.25, 999.9, 1000.0}) {
        const double f = std::pow(10.0, 2.0 * step / 1000.0);
        ASSERT_TRUE(ReferenceAt(*ref, Curve::AmpV, f, a, p)) << step;
        EXPECT_NEAR(a, step, 1e-6) << step;
        EXPECT_NEAR(p, -step / 2.0, 1e-6) << step;
    }
    // At a point of its own the sample itself, even an infinite one; next to
    // it the interpolation runs into it.
    ASSERT_TRUE(ReferenceAt(*ref, Curve::AmpV, ref->freq[300], a, p));
    EXPECT_EQ(a, kInf);
    EXPECT_EQ(p, -150.0);
    ASSERT_TRUE(ReferenceAt(*ref, Curve::AmpV, ref->freq[1000], a, p));
    EXPECT_EQ(a, 1000.0);
    ASSERT_TRUE(ReferenceAt(*ref, Curve::AmpV, std::sqrt(ref->freq[300] * ref->freq[301]), a, p));
    EXPECT_EQ(a, kInf);

    a = p = 7.0;
    for (const double f : {0.999, 100.001, 0.0, -5.0, kNaN, kInf}) {
        EXPECT_FALSE(ReferenceAt(*ref, Curve::AmpV, f, a, p)) << f;
    }
    EXPECT_EQ(a, 7.0);
}

// Across the +-180 wrap the phase is read the short way round, not through 0, and inside
// (-180, 180]; elsewhere as before.
TEST(ReferenceCurvesTest, ReferenceAtPhaseTakesTheShortWayRound) {
    struct Case {
        double from, to;  // the phases of points 400 and 401
        double t;         // where f lies between them, in log f
        double phase;
    };
    for (const Case& c : {
             Case{179, -179, 0.5, 180}, {-179, 179, 0.5, 180}, {170, -170, 0.75, -175},  // +-180, not 0
             {179, -179, 0.0, 179}, {179, -179, 1.0, -179},  // at its own points the samples
             {-90, 90, 0.5, 0}, {10, 30, 0.25, 15}, {-400, -420, 0.5, -410},  // as before
             {kNaN, 10, 0.5, kNaN}, {kNaN, 10, 1.0, 10},
         }) {
        SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to << " at " << c.t);
        auto store = std::make_unique<CurveStore>();
        store->Phase(Curve::Spl)[400] = c.from;
        store->Phase(Curve::Spl)[401] = c.to;
        const auto ref = HoldReference(*store, Range(1, 2), "r");
        const double f = c.t == 0.0   ? ref->freq[400]
                         : c.t == 1.0 ? ref->freq[401]
                                      : std::pow(10.0, 2.0 * (400.0 + c.t) / 1000.0);
        double a = 0.0, p = 0.0;
        ASSERT_TRUE(ReferenceAt(*ref, Curve::Spl, f, a, p));
        if (std::isnan(c.phase)) {
            EXPECT_TRUE(std::isnan(p)) << p;
            continue;
        }
        EXPECT_NEAR(std::remainder(p - c.phase, 360.0), 0.0, 1e-6) << p;
        if (c.phase > -180.0 && c.phase <= 180.0) {
            EXPECT_TRUE(p > -180.0 && p <= 180.0) << p;
        } else {
            EXPECT_NEAR(p, c.phase, 1e-6);
        }
    }
}

// A reference drawn alone on the default scales: 50 is y 342, 90° is y 275.
struct RefPlot {
    std::unique_ptr<CurveStore> store = std::make_unique<CurveStore>();
    GraphScales scales;
    RecordingCanvas canvas;
    TraceColors colors{};
    ShownCurves show{};
    RefPlot() {
        scales.ComputeSpans();
        for (std::size_t k = 0; k < kCurveCount; ++k) {
            colors.slot[k] = ColorFromRgb(0xFF0000);
            store->amplitude[k].fill(50.0);
            store->phase[k].fill(90.0);
        }
        show[static_cast<std::size_t>(Curve::Spl)] = true;
    }
    void Draw(const SweepSettings& held, std::int32_t freq_low, std::int32_t decades) {
        const auto ref = HoldReference(*store, held, "ref");
        DrawReference(canvas, scales, *ref, freq_low, decades, show, colors);
    }
    // The pen's points (x, y, moved without drawing) of the amplitude trace:
    // the calls before the second pen colour.
    struct PenPoint {
        int x, y;
        bool moved;
        bool operator==(const PenPoint&) const = default;
    };
    std::vector<PenPoint> AmplitudePath() const {
        std::vector<PenPoint> path;
        int colours = 0;
        for (const RecordedCall& c : canvas.Calls()) {
            if (c.call == CanvasCall::PenColor && ++colours == 2) break;
            if (c.call == CanvasCall::MoveTo || c.call == CanvasCall::LineTo)
                path.push_back({c.x, c.y, c.call == CanvasCall::MoveTo});
        }
        return path;
    }
};

TEST(ReferenceCurvesTest, SameRangeFollowsTheTraceColumnsBlendedAndDashed) {
    RefPlot p;
    p.Draw(Range(1, 3), 1, 3);
    const auto path = p.AmplitudePath();
    ASSERT_EQ(path.size(), kSweepPoints);
    for (int i = 0; i <= 1000; ++i) {
        EXPECT_EQ(path[static_cast<std::size_t>(i)], (RefPlot::PenPoint{SweepPointX(i), 342, i == 0})) << i;
    }
    // 1000 solid amplitude segments, then the phase shown from sample 10 to
    // 19, 30 to 39 ...: 500 segments, the first ending at sample 10.
    ASSERT_EQ(p.canvas.Lines().size(), 1500u);
    for (const DrawnLine& l : p.canvas.Lines()) ASSERT_EQ(l.color, ColorFromRgb(0x800000));
    EXPECT_EQ(p.canvas.Lines()[1000], (DrawnLine{SweepPointX(9), 275, SweepPointX(10), 275, ColorFromRgb(0x800000)}));
    EXPECT_EQ(p.canvas.Lines().back().x2, SweepPointX(999));

    RefPlot white;
    white.scales.CbxWhiteBkgdClick(true);
    white.Draw(Range(1, 3), 1, 3);
    EXPECT_EQ(white.canvas.Lines().front().color, ColorFromRgb(0xFF8080));
}

TEST(ReferenceCurvesTest, HeldRangeOnAnotherAxisLiftsThePenOutside) {
    // Held at 1-100 Hz, drawn on 10-1000 Hz: its point i (10^(i/500) Hz)
    // lies at the axis's point i - 500, and below 10 Hz it has none.
    RefPlot p;
    p.store->Amp(Curve::Spl)[700] = kNaN;
    p.Draw(Range(1, 2), 10, 2);
    auto path = p.AmplitudePath();
    ASSERT_EQ(path.size(), 500u);  // 501 inside, less the NaN
    EXPECT_EQ(path.front(), (RefPlot::PenPoint{30, 342, true}));
    EXPECT_EQ(path[1], (RefPlot::PenPoint{SweepPointX(1), 342, false}));
    EXPECT_EQ(path[200], (RefPlot::PenPoint{SweepPointX(201), 342, true}));  // after the NaN
    EXPECT_EQ(path.back(), (RefPlot::PenPoint{SweepPointX(500), 342, false}));

    // Held at 100-10000 Hz, drawn on 1-1000 Hz: past 1000 Hz nothing; the
    // dashes still count the reference's own samples.
    RefPlot q;
    q.Draw(Range(100, 2), 1, 3);
    path = q.AmplitudePath();
    ASSERT_EQ(path.size(), 501u);
    for (std::size_t k = 0; k < path.size(); k += 100) {
        // 100 Hz is the axis's point 667 (2/3), 1000 Hz its end.
        const double step = (2000.0 + 2.0 * static_cast<double>(k)) / 3.0;
        EXPECT_EQ(path[k].x, 30 + static_cast<int>(std::nearbyint(940.0 * step / 1000.0))) << k;
    }
    EXPECT_EQ(path.back().x, 970);
    EXPECT_EQ(q.canvas.Lines().size(), 500u + 250u);
}

TEST(ReferenceCurvesTest, PlotCurvesDrawsTheReferenceBetweenGridAndLiveCurves) {
    RefPlot p;
    p.colors.slot[0] = ColorFromRgb(0x00FF00);
    p.show[0] = true;
    const auto ref = HoldReference(*p.store, Range(1, 3), "ref");
    PlotCurves(p.canvas, p.scales, *p.store, 1, 3, p.show, p.colors, "title", ref.get());
    std::vector<Color> pens;
    bool grid_done = false;
    for (const RecordedCall& c : p.canvas.Calls()) {
        if (c.call == CanvasCall::Rectangle) grid_done = true;
        if (c.call == CanvasCall::PenColor && grid_done) pens.push_back(c.color);
    }
    const Color green = ColorFromRgb(0x00FF00), red = ColorFromRgb(0xFF0000);
    const Color dim_green = ColorFromRgb(0x008000), dim_red = ColorFromRgb(0x800000);
    EXPECT_EQ(pens, (std::vector<Color>{dim_green, dim_green, dim_red, dim_red, green, green, red, red}));
}

}  // namespace
}  // namespace korvanel
