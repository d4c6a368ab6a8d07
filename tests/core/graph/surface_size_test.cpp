// The graph on surfaces of other sizes than the window's first: the plot
// takes all the room beyond the fixed margins, and every layer, the pointer
// mapping and the cursor follow it.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/graph/cursor_readout.h"
#include "core/graph/extra_traces.h"
#include "core/graph/graph_geometry.h"
#include "core/graph/log_grid.h"
#include "core/graph/measurement_traces.h"
#include "core/graph/plot_curves.h"
#include "core/graph/recording_canvas.h"
#include "core/graph/reference_curves.h"
#include "core/graph/step_family.h"
#include "core/graph/tolerance_bands.h"
#include "core/graph/trace_drawing.h"
#include "core/model/frequency_grid.h"

namespace korvanel {
namespace {

// Plot 30..1370 x 9..875.
constexpr GraphGeometry kWide(1400, 900);
constexpr int kLastPoint = static_cast<int>(kSweepPoints) - 1;

TEST(GraphGeometryTest, SizesAreHeldWithinTheLimits) {
    const struct {
        int width, height;
        int surface_width, surface_height;
    } cases[] = {
        {1000, 700, 1000, 700},       {1400, 900, 1400, 900},       {400, 300, 400, 300},
        {399, 299, 400, 300},         {0, 0, 400, 300},             {-1, -100000, 400, 300},
        {10000, 10000, 10000, 10000}, {10001, 20000, 10000, 10000}, {INT_MIN, INT_MAX, 400, 10000},
        {INT_MAX, 5000, 10000, 5000},
    };
    for (const auto& c : cases) {
        const GraphGeometry g(c.width, c.height);
        EXPECT_EQ(g.SurfaceWidth(), c.surface_width) << c.width;
        EXPECT_EQ(g.SurfaceHeight(), c.surface_height) << c.height;
        EXPECT_EQ(g.PlotRight(), c.surface_width - 30);
        EXPECT_EQ(g.PlotBottom(), c.surface_height - 25);
    }
    // The default is the window's first surface, with the plot where it always was.
    constexpr GraphGeometry def;
    EXPECT_EQ(def, GraphGeometry(1000, 700));
    EXPECT_EQ((std::vector<int>{def.PlotLeft(), def.PlotRight(), def.PlotTop(), def.PlotBottom(), def.PlotWidth(),
                                def.PlotHeight(), def.FreqLabelY(), def.PhaseLabelX()}),
              (std::vector<int>{30, 970, 9, 675, 940, 666, 680, 975}));
}

TEST(SurfaceSizeTest, GridLinesAndLabelsKeepTheirEdges) {
    RecordingCanvas canvas;
    GraphScales scales;
    const GraphWindowFrame frame = DrawLogGrid(canvas, scales, 1, 3, "title", kWide);
    EXPECT_EQ(frame.width, 1400);
    ASSERT_EQ(canvas.Rects().size(), 1u);
    EXPECT_EQ(canvas.Rects()[0], (DrawnRect{0, 0, 1400, 900, kBlack, true, kWhite}));

    std::vector<int> vertical, horizontal;
    for (const DrawnLine& l : canvas.Lines()) {
        if (l.x1 == l.x2) {
            vertical.push_back(l.x1);
            EXPECT_EQ(l.y1, 9);
            EXPECT_EQ(l.y2, 875);
        } else {
            horizontal.push_back(l.y1);
            EXPECT_EQ(l.x1, 30);
            EXPECT_EQ(l.x2, 1370);
        }
    }
    // Three decades across 1340 pixels, then the right edge; the last pass's
    // other lines fall beyond the surface.
    ASSERT_EQ(vertical.size(), 40u);
    EXPECT_EQ(std::vector<int>(vertical.begin(), vertical.begin() + 31),
              (std::vector<int>{30,  164, 243, 299, 342, 378, 407, 433, 456, 477,  477,  611,  690,  746,  789, 824,
                                854, 880, 903, 923, 923, 1058, 1136, 1192, 1236, 1271, 1301, 1327, 1350, 1370, 1370}));
    for (std::size_t i = 31; i < vertical.size(); ++i) EXPECT_GE(vertical[i], 1400);
    // Ten divisions of 866 pixels, truncated.
    EXPECT_EQ(horizontal, (std::vector<int>{875, 789, 702, 616, 529, 442, 356, 269, 183, 96, 9}));

    // Amplitude labels 3 from the left, phase labels 25 from the right, both
    // 5 above their line; frequency labels 8 left of their line, 20 above
    // the bottom.
    std::map<int, std::vector<std::pair<int, std::string>>> by_x;
    std::vector<DrawnText> frequency;
    for (const DrawnText& t : canvas.Texts()) {
        if (t.y == 880) {
            frequency.push_back(t);
        } else {
            by_x[t.x].emplace_back(t.y + 5, t.text);
        }
    }
    ASSERT_EQ(by_x.size(), 2u);
    ASSERT_EQ(by_x[3].size(), horizontal.size());
    ASSERT_EQ(by_x[1375].size(), horizontal.size());
    for (std::size_t k = 0; k < horizontal.size(); ++k) {
        EXPECT_EQ(by_x[3][k].first, horizontal[k]);
        EXPECT_EQ(by_x[1375][k].first, horizontal[k]);
    }
    EXPECT_EQ(by_x[3].back().second, "100");
    EXPECT_EQ(by_x[1375].front().second, "-180");
    const std::vector<DrawnText> decades{
        {22, 880, " 1", kWhite}, {469, 880, "10", kWhite}, {915, 880, "100", kWhite}, {1362, 880, "1000", kWhite}};
    for (const DrawnText& d : decades) {
        EXPECT_NE(std::find(frequency.begin(), frequency.end(), d), frequency.end()) << d.text;
    }
}

// Every column a trace goes to, in order.
std::vector<int> TraceColumns(const RecordingCanvas& canvas) {
    std::vector<int> xs;
    for (const RecordedCall& c : canvas.Calls()) {
        if (c.call == CanvasCall::MoveTo || c.call == CanvasCall::LineTo) xs.push_back(c.x);
    }
    return xs;
}

TEST(SurfaceSizeTest, TracesSpanThePlotEndToEnd) {
    GraphScales scales;
    scales.ComputeSpans();
    {
        RecordingCanvas canvas;
        const std::vector<double> level(kSweepPoints, 50.0);
        DispAmplitudeTrace(canvas, scales, kLastPoint, kWhite, level, kWide);
        const std::vector<int> xs = TraceColumns(canvas);
        ASSERT_EQ(xs.size(), kSweepPoints);
        // 1340 * i / 1000 rounded half to even: 33.5 gives 34, 100.5 gives 100.
        EXPECT_EQ((std::vector<int>{xs[0], xs[1], xs[3], xs[25], xs[75], xs[500], xs[999], xs[1000]}),
                  (std::vector<int>{30, 31, 34, 64, 130, 700, 1369, 1370}));
        // Half of the scale is half of the 866 pixels above the bottom.
        for (const DrawnLine& l : canvas.Lines()) EXPECT_EQ(l.y1, 875 - 433);
    }
    // The columns walked along a trace are the ones TracePoint gives, at any
    // width and any number of samples.
    for (const GraphGeometry g : {GraphGeometry(400, 300), GraphGeometry(), GraphGeometry(1234, 777), kWide,
                                  GraphGeometry(10000, 10000)}) {
        for (const int last : {1, 7, 999, 1000}) {
            RecordingCanvas canvas;
            const std::vector<double> samples(static_cast<std::size_t>(last) + 1, 10.0);
            DispPhaseTrace(canvas, scales, last, kWhite, samples, g);
            const std::vector<int> xs = TraceColumns(canvas);
            ASSERT_EQ(xs.size(), samples.size());
            for (int i = 0; i <= last; ++i) {
                int x = 0, y = 0;
                ASSERT_TRUE(TracePoint(scales.PhaseShift(), scales.PhaseSpan(), last, i, 10.0, x, y, g));
                ASSERT_EQ(xs[static_cast<std::size_t>(i)], x) << g.SurfaceWidth() << " " << last << " " << i;
            }
            EXPECT_EQ(xs.front(), g.PlotLeft());
            EXPECT_EQ(xs.back(), g.PlotRight());
        }
    }
}

TEST(SurfaceSizeTest, PointerFindsTheNearestSweepPointAtAnyWidth) {
    GraphScales scales;
    scales.ComputeSpans();
    for (const GraphGeometry g : {GraphGeometry(400, 300), GraphGeometry(), kWide, GraphGeometry(10000, 10000)}) {
        std::vector<int> columns(kSweepPoints);
        for (int i = 0; i <= kLastPoint; ++i) {
            int x = 0, y = 0;
            TracePoint(scales.AmplitudeShift(), scales.AmplitudeSpan(), kLastPoint, i, 0.0, x, y, g);
            ASSERT_EQ(SweepPointX(i, g), x) << g.SurfaceWidth() << " " << i;
            columns[static_cast<std::size_t>(i)] = x;
        }
        const int mid_y = (g.PlotTop() + g.PlotBottom()) / 2;
        for (int x = g.PlotLeft(); x <= g.PlotRight(); ++x) {
            // The nearest column, the lowest index where several are as near.
            std::size_t nearest = 0;
            for (std::size_t i = 1; i < columns.size(); ++i) {
                if (std::abs(columns[i] - x) < std::abs(columns[nearest] - x)) nearest = i;
            }
            ASSERT_EQ(SweepIndexAt(x, mid_y, g), static_cast<int>(nearest)) << g.SurfaceWidth() << " " << x;
        }
        EXPECT_EQ(columns.front(), g.PlotLeft());
        EXPECT_EQ(columns.back(), g.PlotRight());
        // The corners are on the plot.
        EXPECT_EQ(SweepIndexAt(g.PlotLeft(), g.PlotTop(), g), 0);
        EXPECT_GT(SweepIndexAt(g.PlotRight(), g.PlotBottom(), g), kLastPoint - 5);
        for (const auto& [x, y] : std::vector<std::pair<int, int>>{{g.PlotLeft() - 1, mid_y},
                                                                   {g.PlotRight() + 1, mid_y},
                                                                   {g.PlotLeft(), g.PlotTop() - 1},
                                                                   {g.PlotLeft(), g.PlotBottom() + 1}}) {
            EXPECT_EQ(SweepIndexAt(x, y, g), -1) << g.SurfaceWidth() << " " << x << "," << y;
        }
    }
}

TEST(SurfaceSizeTest, CursorLineAndBoxKeepToThePlot) {
    const std::vector<ReadoutLine> lines{{"f = 10 Hz", kWhite}, {"Spl: 88 dB", kWhite}};
    const int box_width = 10 * RecordingCanvas::kTextAdvance + 2 * 5;
    RecordingCanvas canvas;
    // In the left third the box goes to the right, ending 6 before the edge.
    const CursorArea left = DrawCursor(canvas, 0, lines, false, kWide);
    EXPECT_EQ(left.line, (PixelArea{30, 9, 1, 867}));
    EXPECT_EQ(left.box, (PixelArea{1370 - 6 + 1 - box_width, 15, box_width, 2 * 13 + 10}));
    ASSERT_FALSE(canvas.Lines().empty());
    EXPECT_EQ(canvas.Lines().front(), (DrawnLine{30, 9, 30, 875, kCursorLineColor}));
    // Past it, in the upper-left corner.
    const CursorArea right = CursorAreaFor(canvas, 1000, lines, kWide);
    EXPECT_EQ(right.line, (PixelArea{1370, 9, 1, 867}));
    EXPECT_EQ(right.box.x, 36);
    // The left third ends at a third of the wider plot: column 476, point 333.
    EXPECT_GT(CursorAreaFor(canvas, 333, lines, kWide).box.x, 1000);
    EXPECT_EQ(CursorAreaFor(canvas, 334, lines, kWide).box.x, 36);
}

// Every layer of a full redraw at 1400 x 900: the live curves, a held
// reference, a step family, a tolerance spread, a limit line, Max SPL with
// its legend and a measurement.
struct WideScene {
    SweepSettings settings;
    std::unique_ptr<CurveStore> curves = std::make_unique<CurveStore>();
    std::vector<CurveStore> family = std::vector<CurveStore>(2);
    Samples flat{};
    GraphScales scales;
    ShownCurves show{};
    ShownExtras extras{true, false, false};
    TraceColors colors = DefaultTraceColors();
    RecordingCanvas canvas;

    WideScene() {
        show[static_cast<std::size_t>(Curve::Spl)] = true;
        show[static_cast<std::size_t>(Curve::SpeakerX)] = true;
        curves->Amp(Curve::Spl).fill(50.0);
        curves->Phase(Curve::Spl).fill(0.0);
        curves->Amp(Curve::SpeakerX).fill(80.0);
        curves->extra.headroom = true;
        curves->extra.limits[Limit::Xmax] = 2;  // 20 on the scale
        curves->extra.Amp(ExtraCurve::MaxSpl).fill(60.0);
        curves->extra.binding.fill(static_cast<std::uint8_t>(Limit::Xmax));
        family[0].Amp(Curve::Spl).fill(30.0);
        family[1].Amp(Curve::Spl).fill(35.0);
        flat.fill(70.0);
    }
    void Draw() {
        const auto reference = HoldReference(*curves, settings, "held");
        const SpreadSamples spread{flat, flat, flat, flat, flat};
        const std::vector<CurveSpreadView> views{{Curve::Spl, spread, spread}};
        const ToleranceBands bands{views, {}};
        Measurement m;
        m.name = "m.frd";
        m.freq = {SweepFrequency(settings.freq_low, settings.decade_count, 0),
                  SweepFrequency(settings.freq_low, settings.decade_count, kLastPoint)};
        m.value = {20.0, 20.0};
        PlotCurves(canvas, scales, *curves, settings.freq_low, settings.decade_count, show, colors, "title",
                   reference.get(), std::span<const Measurement>(&m, 1), extras, family, &bands, kWide);
    }
};

TEST(SurfaceSizeTest, EveryLayerOfARedrawFillsTheWiderPlot) {
    WideScene scene;
    scene.Draw();
    std::map<Color, std::pair<int, int>> extent;  // each colour's leftmost and rightmost column
    for (const DrawnLine& l : scene.canvas.Lines()) {
        if (l.color == kWhite) continue;  // the grid
        for (const auto& [x, y] : {std::pair{l.x1, l.y1}, std::pair{l.x2, l.y2}}) {
            ASSERT_TRUE(x >= 30 && x <= 1370 && y >= 9 && y <= 875) << x << "," << y << " in " << l.color;
        }
        auto& e = extent.try_emplace(l.color, l.x1, l.x1).first->second;
        e = {std::min({e.first, l.x1, l.x2}), std::max({e.second, l.x1, l.x2})};
    }
    const Color spl = scene.colors.Of(Curve::Spl);
    const std::vector<Color> full_width{
        spl,
        scene.colors.Of(Curve::SpeakerX),
        BlendTowardBackground(spl, false),                        // the reference
        StepColor(spl, false, 0, 2),                              // the family's first step
        LimitColor(Limit::Xmax),                                  // Max SPL
        MeasurementColor(0),
    };
    for (Color c : full_width) {
        ASSERT_EQ(extent.count(c), 1u) << c;
        EXPECT_EQ(extent[c], (std::pair{30, 1370})) << c;
    }
    // The spread's shade, from edge to edge.
    ASSERT_EQ(scene.canvas.Areas().size(), 2u);  // amplitude and phase
    for (const DrawnArea& a : scene.canvas.Areas()) {
        const auto [lo, hi] = std::minmax_element(a.corners.begin(), a.corners.end(),
                                                  [](CanvasPoint p, CanvasPoint q) { return p.x < q.x; });
        EXPECT_EQ(lo->x, 30);
        EXPECT_EQ(hi->x, 1370);
    }
    // Xmax's dashes across the plot at 20 of 100: 173 pixels up.
    std::vector<DrawnLine> dashes;
    for (const DrawnLine& l : scene.canvas.Lines()) {
        if (l.color == scene.colors.Of(Curve::SpeakerX) && l.y1 == l.y2 && l.y1 == 875 - 173) dashes.push_back(l);
    }
    ASSERT_EQ(dashes.size(), 112u);
    EXPECT_EQ(dashes.front().x1, 30);
    EXPECT_EQ(dashes.back().x2, 1367);  // the last dash starts at 1362
    // The legend keeps to the plot's lower right corner, 6 from its edges.
    const auto& rects = scene.canvas.Rects();
    const auto legend = [](const DrawnRect& r) { return r.x2 == 1364 && r.y2 == 869; };
    EXPECT_TRUE(std::any_of(rects.begin(), rects.end(), legend));
}

}  // namespace
}  // namespace korvanel
