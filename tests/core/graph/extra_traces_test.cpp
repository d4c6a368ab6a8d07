/*
 * Checks the curves drawn beside the regular ones, Max SPL, Max Input and Group Delay, along with
 * the dashed lines at the design's limits. Limited builds the store that the tests draw or read:
 * its values and its binding limit differ by point, so a result shows which point it came from.
 * Drawing is judged by the colours, widths and positions of recorded lines, and the readout by its
 * exact text. The later tests follow the extras into a held reference and into the drawing order
 * of PlotCurves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/graph/cursor_readout.h"
#include "core/graph/extra_traces.h"
#include "core/graph/graph_geometry.h"
#include "core/graph/graph_scales.h"
#include "core/graph/plot_curves.h"
#include "core/graph/recording_canvas.h"
#include "core/graph/reference_curves.h"
#include "core/graph/trace_drawing.h"

namespace korvanel {
namespace {

using namespace graph;

// A store whose Max SPL is limited by Xmax below point 400 and by Vamp
// above, with a group delay and Max Input that tell the points apart.
std::unique_ptr<CurveStore> Limited() {
    auto c = std::make_unique<CurveStore>();
    // Max SPL and Max Input count as having values only while this is set; Group Delay does not
    // depend on it.
    c->extra.headroom = true;
    c->extra.limits[Limit::Xmax] = 4;
    c->extra.limits[Limit::Vamp] = 20;
    for (std::size_t i = 0; i < kSweepPoints; ++i) {
        // Rises by 0.01 dB a point, so point 100 reads 101 dB and point 500 reads 105 dB.
        c->extra.Amp(ExtraCurve::MaxSpl)[i] = 100.0 + static_cast<double>(i) / 100.0;
        c->extra.Amp(ExtraCurve::MaxInput)[i] = 6.0;  // 2 V
        c->extra.Amp(ExtraCurve::GroupDelay)[i] = 12.5;
        c->extra.binding[i] = static_cast<std::uint8_t>(i < 400 ? Limit::Xmax : Limit::Vamp);
    }
    return c;
}

// Indexed by ExtraCurve: Max SPL, Max Input, Group Delay, the order that the braced flags in the
// tests below also follow.
constexpr ShownExtras kAll{true, true, true};

// Extra curves are drawn with a pen 2 wide, which separates them from thinner lines; the set folds
// a curve's many segments into one entry per colour.
std::set<Color> WideLineColours(const RecordingCanvas& canvas) {
    std::set<Color> colours;
    for (const DrawnLine& l : canvas.Lines()) {
        if (l.width == 2) colours.insert(l.color);
    }
    return colours;
}

TEST(ExtraTracesTest, MaxSplTakesTheColourOfItsBindingLimitAndTheLegendNamesThem) {
    const auto c = Limited();
    RecordingCanvas canvas;
    GraphScales scales(kDefaultScalePositions);
    DrawExtraCurves(canvas, scales, c->extra, {true, false, false});
    EXPECT_EQ(WideLineColours(canvas), (std::set<Color>{LimitColor(Limit::Xmax), LimitColor(Limit::Vamp)}));
    // The pieces meet: the Xmax piece runs up to the first Vamp point.
    int xmax_right = 0, vamp_left = GraphGeometry().PlotRight();
    for (const DrawnLine& l : canvas.Lines()) {
        // The swatches have the limits' colours too, and counting them would shift the ends being
        // measured.
        if (l.y1 == l.y2 && l.y1 > GraphGeometry().PlotBottom() - 30) continue;  // the legend's swatches
        if (l.color == LimitColor(Limit::Xmax)) xmax_right = std::max({xmax_right, l.x1, l.x2});
        if (l.color == LimitColor(Limit::Vamp)) vamp_left = std::min({vamp_left, l.x1, l.x2});
    }
    // With no gap and no overlap, both pieces end at point 400, the first one bound by Vamp.
    EXPECT_EQ(xmax_right, vamp_left);
    std::vector<std::string> legend;
    for (const DrawnText& t : canvas.Texts()) legend.push_back(t.text);
    EXPECT_EQ(legend, (std::vector<std::string>{"Max SPL limit:", "Xmax", "Vamp"}));
    // The wide pen must not leak into whatever is drawn next.
    EXPECT_EQ(canvas.CurrentPenWidth(), 1);
}

TEST(ExtraTracesTest, CurvesWithoutValuesAreNotDrawn) {
    auto c = Limited();
    // Takes away two of the three curves and the limit legend's text with them, although all three
    // are asked for.
    c->extra.headroom = false;
    RecordingCanvas canvas;
    GraphScales scales(kDefaultScalePositions);
    DrawExtraCurves(canvas, scales, c->extra, kAll);
    EXPECT_EQ(WideLineColours(canvas), std::set<Color>{ExtraCurveColor(ExtraCurve::GroupDelay)});
    EXPECT_TRUE(canvas.Texts().empty());
}

// A limit line stands where its curve would draw the limit's value: Xmax 4 mm
// at 40 on Speaker X's 0.1 mm scale, as a dashed line in the curve's colour.
TEST(ExtraTracesTest, LimitLinesStandAtTheLimitOnTheirCurvesScale) {
    const auto c = Limited();
    GraphScales scales(kDefaultScalePositions);
    scales.ComputeSpans();  // as a grid drawing leaves them
    const TraceColors colors = DefaultTraceColors();
    ShownCurves show{};
    show[static_cast<std::size_t>(Curve::SpeakerX)] = true;
    RecordingCanvas canvas;
    DrawLimitLines(canvas, scales, c->extra, show, colors);
    // Without this, an empty canvas would pass the loop below unchecked.
    ASSERT_FALSE(canvas.Lines().empty());
    std::vector<double> trace(kSweepPoints, 40.0);
    RecordingCanvas flat;
    DispAmplitudeTrace(flat, scales, 1000, 0, trace);
    // A flat trace at 40 on the same scales supplies the expected row, so no pixel number has to
    // be kept in step with the scaling.
    const int y = flat.Lines().front().y1;
    int covered = 0;
    // The store sets a Vamp limit as well, but Amp V is off, so each line has to lie on the Xmax
    // row.
    for (const DrawnLine& l : canvas.Lines()) {
        EXPECT_EQ(l.y1, y);
        EXPECT_EQ(l.y2, y);
        EXPECT_EQ(l.color, colors.Of(Curve::SpeakerX));
        // Both ends of a dash are drawn, hence the + 1. The total must fall between a third and
        // three quarters of the plot's width, which rules out a solid line and a few stray dots.
        covered += l.x2 - l.x1 + 1;
    }
    EXPECT_LT(covered, GraphGeometry().PlotWidth() * 3 / 4);  // dashed
    EXPECT_GT(covered, GraphGeometry().PlotWidth() / 3);
    // Amp V is not shown: no line at Vamp.
    show[static_cast<std::size_t>(Curve::SpeakerX)] = false;
    RecordingCanvas none;
    DrawLimitLines(none, scales, c->extra, show, colors);
    EXPECT_TRUE(none.Lines().empty());
}

TEST(ExtraTracesTest, ReadoutNamesTheBindingLimitAndGivesVoltsAndDbv) {
    const auto c = Limited();
    const std::vector<ReadoutLine> lines =
        CursorReadout(*c, 1, 3, 100, ShownCurves{}, DefaultTraceColors(), nullptr, false, {}, kAll);
    // The frequency line comes first, then one line for each extra; no regular curve is shown.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1].text, "Max SPL: 101 dB (Xmax)");
    EXPECT_EQ(lines[1].color, LimitColor(Limit::Xmax));
    // The store holds dBV, and the volts are derived from it: 10^(6 / 20) = 1.995.
    EXPECT_EQ(lines[2].text, "Max Input: 1.995 V, 6 dBV");
    EXPECT_EQ(lines[3].text, "Group Delay: 12.5 ms");
    const std::vector<ReadoutLine> at_vamp =
        CursorReadout(*c, 1, 3, 500, ShownCurves{}, DefaultTraceColors(), nullptr, false, {}, {true, false, false});
    EXPECT_EQ(at_vamp.at(1).text, "Max SPL: 105 dB (Vamp)");
}

// Held as reference, the extra curves come along: drawn blended, read as "(ref)".
TEST(ExtraTracesTest, TheReferenceCarriesTheExtraCurves) {
    const auto c = Limited();
    SweepSettings settings;
    const auto ref = HoldReference(*c, settings, "held");
    auto live = Limited();
    // Changes the live store only. With 3 ms live and 12.5 ms held, a mix-up of the two would show
    // in the text.
    live->extra.Amp(ExtraCurve::GroupDelay).fill(3.0);
    const std::vector<ReadoutLine> lines = CursorReadout(*live, settings.freq_low, settings.decade_count, 500,
                                                         ShownCurves{}, DefaultTraceColors(), ref.get(), false, {},
                                                         {false, false, true});
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].text, "Group Delay: 3 ms");
    EXPECT_EQ(lines[2].text, "Group Delay (ref): 12.5 ms");
    RecordingCanvas canvas;
    GraphScales scales(kDefaultScalePositions);
    // The live curve is not drawn here, so the blended colour must be the only wide one.
    DrawReference(canvas, scales, *ref, settings.freq_low, settings.decade_count, ShownCurves{}, DefaultTraceColors(),
                  {false, false, true});
    EXPECT_EQ(WideLineColours(canvas),
              std::set<Color>{BlendTowardBackground(ExtraCurveColor(ExtraCurve::GroupDelay), false)});
}

// The extras go over the twelve curves and under the measurements.
TEST(ExtraTracesTest, PlotDrawsThemAfterTheCurves) {
    auto c = Limited();
    c->Amp(Curve::Spl).fill(80.0);
    ShownCurves show{};
    show[static_cast<std::size_t>(Curve::Spl)] = true;
    RecordingCanvas canvas;
    GraphScales scales(kDefaultScalePositions);
    PlotCurves(canvas, scales, *c, 1, 3, show, DefaultTraceColors(), {}, nullptr, {}, {false, false, true});
    const Color spl = DefaultTraceColors().Of(Curve::Spl), delay = ExtraCurveColor(ExtraCurve::GroupDelay);
    // Zero doubles as "not found": if no delay line is drawn, first_delay stays 0 and the
    // comparison below fails.
    std::size_t last_spl = 0, first_delay = 0;
    for (std::size_t k = 0; k < canvas.Lines().size(); ++k) {
        if (canvas.Lines()[k].color == spl) last_spl = k;
        if (canvas.Lines()[k].color == delay && first_delay == 0) first_delay = k;
    }
    EXPECT_GT(first_delay, last_spl);
}

}  // namespace
}  // namespace korvanel
