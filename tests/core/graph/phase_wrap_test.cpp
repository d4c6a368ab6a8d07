// Every phase trace on the graph is split where it wraps at ±180°: the live
// curves, a held reference, a step family's steps and a tolerance spread
// (its extremes, its nominal and its shaded band), so none draws the jump
// as a line or a polygon across the plot.
#include "core/graph/phase_wrap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/graph/plot_curves.h"
#include "core/graph/recording_canvas.h"
#include "core/graph/reference_curves.h"
#include "core/graph/step_family.h"
#include "core/graph/tolerance_bands.h"
#include "core/graph/trace_drawing.h"
#include "core/model/frequency_range.h"
#include "support/special_values.h"

namespace korvanel {
namespace {

using testing::kInf;
using testing::kNaN;

// Into (-180, 180], as the sweep keeps its phases.
double Wrapped(double degrees) {
    const double w = std::remainder(degrees, 360.0);
    return w <= -180.0 ? w + 360.0 : w;
}

// A phase turning 3.7° a point from 170°: it wraps about every hundred
// points, some of them where the dashed pen is down and some where it is up.
Samples TurningPhase(double offset = 0.0) {
    Samples s{};
    for (std::size_t i = 0; i < kSweepPoints; ++i) s[i] = Wrapped(170.0 - 3.7 * static_cast<double>(i) + offset);
    return s;
}

ShownCurves SplShown() {
    ShownCurves show{};
    show[static_cast<std::size_t>(Curve::Spl)] = true;
    return show;
}

// The pixels of 180° on the phase scale.
int HalfTurnPixels(const GraphScales& scales) {
    int x = 0, y0 = 0, y1 = 0;
    TracePoint(scales.PhaseShift(), scales.PhaseSpan(), 1000, 0, 0.0, x, y0);
    TracePoint(scales.PhaseShift(), scales.PhaseSpan(), 1000, 0, 180.0, x, y1);
    return std::abs(y1 - y0);
}

// The largest vertical step of any pen movement drawn (dashed or not: a
// jump hidden by a gap in the dash is still a jump), from the canvas's calls.
int LargestStep(const RecordingCanvas& canvas) {
    int largest = 0, last_y = 0;
    for (const RecordedCall& c : canvas.Calls()) {
        if (c.call == CanvasCall::LineTo) largest = std::max(largest, std::abs(c.y - last_y));
        if (c.call == CanvasCall::MoveTo || c.call == CanvasCall::LineTo) last_y = c.y;
    }
    return largest;
}

// The largest vertical step between neighbouring corners of any band polygon, the closing edge included.
int LargestCornerStep(const RecordingCanvas& canvas) {
    int largest = 0;
    for (const DrawnArea& a : canvas.Areas()) {
        for (std::size_t k = 0; k < a.corners.size(); ++k) {
            const CanvasPoint& p = a.corners[k];
            const CanvasPoint& q = a.corners[(k + 1) % a.corners.size()];
            largest = std::max(largest, std::abs(q.y - p.y));
        }
    }
    return largest;
}

struct WrapPlot {
    GraphScales scales;
    RecordingCanvas canvas;
    std::unique_ptr<CurveStore> live = std::make_unique<CurveStore>();
    WrapPlot() {
        scales.ComputeSpans();
        for (auto& a : live->amplitude) a.fill(kNaN);  // the phase alone
        live->Phase(Curve::Spl) = TurningPhase();
    }
};

TEST(PhaseWrap, OnlyAFiniteStepOfMoreThanHalfATurnIsAWrap) {
    struct Case {
        double before, after;
        bool wraps;
    };
    for (const Case& c : {Case{179, -179, true}, {-179, 179, true}, {90, -90.5, true}, {90, -90, false},
                          {10, -10, false}, {179, kInf, false}, {-kInf, 170, false}, {kNaN, -179, false}}) {
        EXPECT_EQ(PhaseWraps(c.before, c.after), c.wraps) << c.before << " " << c.after;
    }
}

TEST(PhaseWrap, LiveReferenceAndFamilyPhasesAreSplitAtTheirWraps) {
    WrapPlot p;
    const int half_turn = HalfTurnPixels(p.scales);
    ASSERT_GT(half_turn, 200);
    // The fixture's phase does jump that far: drawn as one piece it would.
    int jumps = 0;
    const Samples& phase = p.live->Phase(Curve::Spl);
    for (std::size_t i = 1; i < kSweepPoints; ++i) jumps += PhaseWraps(phase[i - 1], phase[i]);
    ASSERT_GE(jumps, 8);

    DispPhaseTrace(p.canvas, p.scales, 1000, kWhite, p.live->Phase(Curve::Spl));
    EXPECT_LT(LargestStep(p.canvas), half_turn) << "live";

    p.canvas.Clear();
    const SweepSettings settings = SettingsForRange(1, false, false, false);
    const auto reference = HoldReference(*p.live, settings, "before");
    DrawReference(p.canvas, p.scales, *reference, settings.freq_low, settings.decade_count, SplShown(),
                  DefaultTraceColors());
    EXPECT_LT(LargestStep(p.canvas), half_turn) << "reference";

    p.canvas.Clear();
    std::vector<CurveStore> steps(3, *p.live);
    for (std::size_t k = 0; k < steps.size(); ++k) steps[k].Phase(Curve::Spl) = TurningPhase(20.0 * k);
    DrawStepFamily(p.canvas, p.scales, steps, SplShown(), DefaultTraceColors());
    EXPECT_LT(LargestStep(p.canvas), half_turn) << "family";
}

// The spread's edges may wrap a few points before or after its nominal: the
// band is split wherever any of them does, and no polygon reaches across.
TEST(PhaseWrap, SpreadLinesAndBandAreSplitWhereverAnEdgeWraps) {
    WrapPlot p;
    const int half_turn = HalfTurnPixels(p.scales);
    const Samples nominal = TurningPhase(), p5 = TurningPhase(-8), p95 = TurningPhase(8), min = TurningPhase(-15),
                  max = TurningPhase(15);
    Samples amplitude{};
    amplitude.fill(kNaN);
    const SpreadSamples no_amplitude{amplitude, amplitude, amplitude, amplitude, amplitude};
    const CurveSpreadView views[] = {{Curve::Spl, no_amplitude, {nominal, p5, p95, min, max}}};
    DrawToleranceBands(p.canvas, p.scales, {views, {}}, SplShown(), DefaultTraceColors());
    ASSERT_GE(p.canvas.Areas().size(), 9u);
    EXPECT_LT(LargestStep(p.canvas), half_turn);
    // A band 16° wide: no edge of a polygon is anywhere near half a turn.
    EXPECT_LT(LargestCornerStep(p.canvas), half_turn / 4);
}

}  // namespace
}  // namespace korvanel
