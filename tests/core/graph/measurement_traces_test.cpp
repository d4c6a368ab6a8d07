#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

#include "core/graph/cursor_readout.h"
#include "core/graph/graph_geometry.h"
#include "core/graph/color_metrics.h"
#include "core/graph/measurement_traces.h"
#include "core/graph/plot_curves.h"
#include "core/graph/recording_canvas.h"
#include "core/graph/reference_curves.h"
#include "core/model/frequency_range.h"
#include "support/special_values.h"

namespace korvanel {
namespace {

using namespace graph;

using testing::kNaN;
using testing::kInf;
constexpr Color kOrange = ColorFromRgb(0xFF8000);

Measurement Make(MeasurementKind kind, std::vector<double> freq, std::vector<double> value,
                 std::vector<double> phase = {}, const char* name = "m") {
    Measurement m;
    m.kind = kind;
    m.name = name;
    m.freq = std::move(freq);
    m.value = std::move(value);
    m.phase = std::move(phase);
    return m;
}

// On the default scales 50 (ohms or dB) is y 342 and 90° is y 275.
struct MeasurementPlot {
    GraphScales scales;
    RecordingCanvas canvas;
    MeasurementPlot() { scales.ComputeSpans(); }
    void Draw(const Measurement& m, std::int32_t freq_low = 1, std::int32_t decades = 3) {
        DrawMeasurement(canvas, scales, m, freq_low, decades, kOrange);
    }
    std::vector<DrawnLine> LinesAtY(int y) const {
        std::vector<DrawnLine> out;
        for (const DrawnLine& l : canvas.Lines()) {
            if (l.y1 == y && l.y2 == y) out.push_back(l);
        }
        return out;
    }
};

TEST(MeasurementTracesTest, ValuesAtTheirOwnFrequenciesTwoPixelsWideClampedToTheEdges) {
    MeasurementPlot p;
    // 1, 10, 100, 1000 Hz on 1-1000 Hz: a third of the axis apart. 50 ohms
    // sit where a Z curve of 50 sits; huge values run along the edges.
    p.Draw(Make(MeasurementKind::Impedance, {1, 10, 100, 1000}, {50, 1e9, -kInf, 50}));
    const int third = 30 + 313, two_thirds = 30 + 627;
    const int bottom = GraphGeometry().PlotBottom();
    EXPECT_EQ(p.canvas.Lines(), (std::vector<DrawnLine>{{30, 342, third, kPlotTop, kOrange, 2},
                                                        {third, kPlotTop, two_thirds, bottom, kOrange, 2},
                                                        {two_thirds, bottom, 970, 342, kOrange, 2}}));
    EXPECT_EQ(p.canvas.CurrentPenWidth(), 1);

    // The same ohms on a scale moved up by an offset land lower.
    MeasurementPlot moved;
    moved.scales.SetPosition(ScaleControl::AmplitudeOffset, 1);
    moved.scales.UdAmplitudeOffsetClick();
    moved.scales.ComputeSpans();
    moved.Draw(Make(MeasurementKind::Impedance, {1, 1000}, {50, 50}));
    ASSERT_EQ(moved.canvas.Lines().size(), 1u);
    const double scaled =
        (moved.scales.AmplitudeShift() + 50.0) / moved.scales.AmplitudeSpan() * GraphGeometry().PlotHeight();
    EXPECT_EQ(moved.canvas.Lines()[0].y1, bottom - static_cast<int>(std::lround(scaled)));
    EXPECT_NE(moved.canvas.Lines()[0].y1, 342);
}

// The phase is dashed by pixel columns: drawn in the odd 10-column bands from
// the plot's left edge, however few or many points the file has.
TEST(MeasurementTracesTest, PhaseDashedOnThePhaseScaleOnlyWhenKnown) {
    std::vector<double> dense_f, dense_v, dense_p;
    for (int i = 0; i <= 300; ++i) {
        dense_f.push_back(std::pow(10.0, i / 100.0));
        dense_v.push_back(50);
        dense_p.push_back(90);
    }
    for (const Measurement& m : {Make(MeasurementKind::Response, {1, 1000}, {50, 50}, {90, 90}),
                                 Make(MeasurementKind::Response, dense_f, dense_v, dense_p)}) {
        MeasurementPlot p;
        p.Draw(m);
        std::vector<bool> covered(GraphGeometry().PlotRight() + 1, false);
        for (const DrawnLine& l : p.LinesAtY(275)) {
            EXPECT_EQ(l.width, 2);
            EXPECT_EQ(l.color, kOrange);
            ASSERT_EQ((l.x1 - kPlotLeft) / 10, (l.x2 - kPlotLeft) / 10) << l.x1 << " " << l.x2;
            for (int x = l.x1; x <= l.x2; ++x) covered[static_cast<std::size_t>(x)] = true;
        }
        for (int x = kPlotLeft; x <= GraphGeometry().PlotRight(); ++x) {
            EXPECT_EQ(covered[static_cast<std::size_t>(x)], (x - kPlotLeft) / 10 % 2 == 1) << x << " " << m.freq.size();
        }
        EXPECT_EQ(p.LinesAtY(342).size(), m.freq.size() - 1);
    }

    // A sloped phase keeps its line through the dashes: 0° .. 180° from 1 to 1000 Hz.
    MeasurementPlot sloped;
    sloped.Draw(Make(MeasurementKind::Response, {1, 1000}, {50, 50}, {-180, 180}));
    const int height = GraphGeometry().PlotHeight();
    const double top = (sloped.scales.PhaseShift() + 180.0) / sloped.scales.PhaseSpan() * height;
    const double bottom = (sloped.scales.PhaseShift() - 180.0) / sloped.scales.PhaseSpan() * height;
    for (const DrawnLine& l : sloped.canvas.Lines()) {
        if (l.y1 == 342 && l.y2 == 342) continue;
        const double t = static_cast<double>(l.x1 - kPlotLeft) / GraphGeometry().PlotWidth();
        EXPECT_NEAR(l.y1, GraphGeometry().PlotBottom() - (bottom + t * (top - bottom)), 1.0) << l.x1;
    }

    MeasurementPlot no_phase;
    no_phase.Draw(Make(MeasurementKind::Response, {1, 1000}, {50, 50}));
    EXPECT_EQ(no_phase.canvas.Lines().size(), 1u);
}

TEST(MeasurementTracesTest, PointsOffTheAxisLiftThePen) {
    // On 10-1000 Hz: 1 and 5 Hz lie before it, 2000 and 3000 Hz after it.
    MeasurementPlot p;
    p.Draw(Make(MeasurementKind::Impedance, {1, 5, 10, 100, 2000, 3000}, {50, 50, 50, 50, 50, 50}), 10, 2);
    std::vector<std::pair<CanvasCall, int>> path;
    for (const RecordedCall& c : p.canvas.Calls()) {
        if (c.call == CanvasCall::MoveTo || c.call == CanvasCall::LineTo) path.emplace_back(c.call, c.x);
    }
    EXPECT_EQ(path, (std::vector<std::pair<CanvasCall, int>>{{CanvasCall::MoveTo, 30}, {CanvasCall::LineTo, 500}}));

    // 300 Hz alone between two outside points draws nothing.
    MeasurementPlot q;
    q.Draw(Make(MeasurementKind::Impedance, {5, 300, 2000, 3000}, {50, 50, 50, 50}), 10, 2);
    EXPECT_TRUE(q.canvas.Lines().empty());
    MeasurementPlot nothing;
    nothing.Draw(Make(MeasurementKind::Impedance, {1, 10}, {50, 50}), 1, 0);
    EXPECT_TRUE(nothing.canvas.Calls().empty());
}

TEST(MeasurementTracesTest, PlotCurvesDrawsMeasurementsOverTheLiveTraces) {
    auto curves = std::make_unique<CurveStore>();
    GraphScales scales;
    RecordingCanvas canvas;
    ShownCurves show{};
    show[static_cast<std::size_t>(Curve::Zspkr)] = true;
    const TraceColors colors = DefaultTraceColors();
    std::vector<Measurement> ms;
    for (int k = 0; k < 5; ++k) ms.push_back(Make(MeasurementKind::Impedance, {1, 1000}, {8, 8}));
    PlotCurves(canvas, scales, *curves, 1, 3, show, colors, "title", nullptr, ms);
    std::vector<Color> pens;
    bool grid_done = false;
    for (const RecordedCall& c : canvas.Calls()) {
        if (c.call == CanvasCall::Rectangle) grid_done = true;
        if (c.call == CanvasCall::PenColor && grid_done) pens.push_back(c.color);
    }
    const Color z = colors.Of(Curve::Zspkr);
    EXPECT_EQ(pens, (std::vector<Color>{z, z, MeasurementColor(0), MeasurementColor(1), MeasurementColor(2),
                                        MeasurementColor(3)}));
    EXPECT_EQ(canvas.Lines().back().color, MeasurementColor(3));
    EXPECT_EQ(canvas.CurrentPenWidth(), 1);
}

TEST(MeasurementTracesTest, MeasurementAtIsLinearInLogFrequency) {
    const Measurement m = Make(MeasurementKind::Impedance, {10, 100, 1000}, {0, 10, 40}, {0, -90, 90});
    struct Case {
        double f, value, phase;
    };
    for (const Case& c : {Case{10, 0, 0}, {std::sqrt(1000.0), 5, -45}, {100, 10, -90}, {std::sqrt(1e5), 25, 0},
                          {1000, 40, 90}}) {
        double v = 0, p = 0;
        ASSERT_TRUE(MeasurementAt(m, c.f, v, p)) << c.f;
        EXPECT_NEAR(v, c.value, 1e-9) << c.f;
        EXPECT_NEAR(p, c.phase, 1e-9) << c.f;
    }
    double v = 7, p = 7;
    for (const double f : {9.999, 1000.01, 0.0, -10.0, kNaN, kInf}) EXPECT_FALSE(MeasurementAt(m, f, v, p)) << f;
    EXPECT_EQ(v, 7);
    EXPECT_EQ(p, 7);

    const Measurement no_phase = Make(MeasurementKind::Response, {10, 100}, {80, 90});
    ASSERT_TRUE(MeasurementAt(no_phase, std::sqrt(1000.0), v, p));
    EXPECT_NEAR(v, 85, 1e-9);
    EXPECT_TRUE(std::isnan(p));
}

// What a phase read between two samples must be: `want` up to whole turns, and inside (-180, 180]
// unless `want` itself lies outside (unwrapped phases read as they are).
void ExpectPhase(double p, double want) {
    if (!std::isfinite(want)) {
        EXPECT_TRUE(std::isnan(want) ? std::isnan(p) : p == want) << p;
        return;
    }
    EXPECT_NEAR(std::remainder(p - want, 360.0), 0.0, 1e-9) << p;
    if (want > -180.0 && want <= 180.0) {
        EXPECT_TRUE(p > -180.0 && p <= 180.0) << p;
    } else {
        EXPECT_NEAR(p, want, 1e-9);
    }
}

// Across the +-180 wrap the phase is read the short way round, not through 0.
TEST(MeasurementTracesTest, MeasurementAtPhaseTakesTheShortWayRound) {
    struct Case {
        double from, to;  // the phases at 10 and 100 Hz
        double t;         // where f lies between them, in log f
        double phase;
    };
    for (const Case& c : {
             Case{179, -179, 0.5, 180}, {-179, 179, 0.5, 180},  // +-180, not 0
             {170, -170, 0.25, 175}, {170, -170, 0.75, -175}, {-150, 150, 0.5, 180},
             {90, -90, 0.5, 180},  // half a turn apart: the step is +180, into (-180, 180]
             {179, -179, 0.0, 179}, {179, -179, 1.0, -179},  // at its own points the samples
             {-90, 90, 0.5, 0}, {10, 30, 0.25, 15}, {-400, -420, 0.5, -410},  // as before
             {kNaN, 10, 0.5, kNaN}, {10, kNaN, 0.0, 10}, {kInf, 10, 0.5, kInf}, {kInf, 10, 1.0, 10},
         }) {
        SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to << " at " << c.t);
        const Measurement m = Make(MeasurementKind::Impedance, {10, 100}, {1, 2}, {c.from, c.to});
        double v = 0, p = 0;
        ASSERT_TRUE(MeasurementAt(m, 10.0 * std::pow(10.0, c.t), v, p));
        ExpectPhase(p, c.phase);
    }
}

TEST(MeasurementTracesTest, ReadoutLinesAfterTheCurvesInTheMeasurementColours) {
    auto curves = std::make_unique<CurveStore>();
    curves->Amp(Curve::Zspkr)[500] = 7;
    ShownCurves show{};
    show[static_cast<std::size_t>(Curve::Zspkr)] = true;
    TraceColors colors{};
    colors.slot[0] = 1;
    const auto ref = HoldReference(*curves, SettingsForRange(1, false, false, false), "ref");
    // Point 500 of 1-1000 Hz is 31.62 Hz, half-way in log f through the first two.
    const std::vector<Measurement> ms{
        Make(MeasurementKind::Impedance, {10, 100}, {6, 16}, {0, 20.5}, "woofer.zma"),
        // Names are the files': shown as valid UTF-8 without controls.
        Make(MeasurementKind::Response, {1, 1000}, {80, 86}, {}, "mic\xE9.frd"),
        Make(MeasurementKind::Response, {100, 1000}, {80, 86}, {0, 0}, "high\x1b[2J.frd"),
    };
    const auto lines = CursorReadout(*curves, 1, 3, 500, show, colors, ref.get(), false, ms);
    EXPECT_EQ(lines, (std::vector<ReadoutLine>{
                         {"f = 31.62 Hz", kWhite},
                         {"Z Spkr in Air: 7 Ohm, 0\xC2\xB0", 1},
                         {"Z Spkr in Air (ref): 7 Ohm, 0\xC2\xB0", 1},
                         {"woofer.zma: 11 Ohm, 10.25\xC2\xB0", MeasurementColor(0)},
                         {"mic\xEF\xBF\xBD.frd: 83 dB", MeasurementColor(1)},
                         {"high\\x1b[2J.frd: out of range", MeasurementColor(2)},
                     }));
}

// Each measurement colour differs by at least 96 in some channel from every
// default curve colour, from both backgrounds and from the other three.
TEST(MeasurementTracesTest, ColoursStandApart) {
    const TraceColors defaults = DefaultTraceColors();
    for (std::size_t i = 0; i < kMaxMeasurements; ++i) {
        std::vector<Color> others(defaults.slot.begin(), defaults.slot.end());
        others.push_back(kBlack);
        others.push_back(kWhite);
        for (std::size_t j = 0; j < kMaxMeasurements; ++j) {
            if (j != i) others.push_back(MeasurementColor(j));
        }
        const Color c = MeasurementColor(i);
        for (const Color o : others) {
            // CIE76: 20 reads as another colour (core/graph/color_metrics.h).
            EXPECT_GE(ColorDifference(c, o), 20.0) << i << " " << std::hex << o;
        }
    }
}

}  // namespace
}  // namespace korvanel
