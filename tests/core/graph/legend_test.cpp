/*
 * Checks the legend from its texts to the drawn box. LegendEntries lists the shown traces with
 * their colours, TracePixels gives the pixels they cover, and ChooseLegendCorner uses those pixels
 * and the areas already occupied to pick a corner for DrawCurveLegend. The Shown fixture owns the
 * curves, measurements and reference that its legend merely refers to, so it has to outlive each
 * use of that legend. Box positions rest on the default plot, columns 30 to 970 and rows 9 to 675.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/graph/extra_traces.h"
#include "core/graph/legend.h"
#include "core/graph/log_grid.h"
#include "core/graph/measurement_traces.h"
#include "core/graph/recording_canvas.h"
#include "core/graph/reference_curves.h"

namespace korvanel {
namespace {

TEST(LegendTextTest, CaptionAndTheUnitTheAmplitudeScaleReads) {
    const struct {
        Curve curve;
        const char* text;
    } cases[] = {
        {Curve::Spl, "Spl Spkr+box, dB"},
        {Curve::Zspkr, "Z Spkr in Air, Ohm"},
        {Curve::SpeakerX, "Speaker X, 0.1 mm"},  // drawn x10
        {Curve::AmpI, "Amplifier I Out, A x10"},
        {Curve::ConeVelocity, "Cone Velocity, cm/s"},
    };
    for (const auto& c : cases) EXPECT_EQ(CurveLegendText(c.curve), c.text);
    // The upper end comes from the lower frequency and the number of decades: 10 * 10^2 = 1000 and
    // 1 * 10^3 = 1000.
    EXPECT_EQ(LegendHeader("Defaults", SweepSettings{10, 2}), "Defaults, 10 - 1000 Hz");
    EXPECT_EQ(LegendHeader("box.param", SweepSettings{1, 3}), "box.param, 1 - 1000 Hz");
}

// The legend points into the other members. The reference and measurements stay unset until a test
// assigns them, after filling the members they refer to.
struct Shown {
    std::unique_ptr<CurveStore> curves = std::make_unique<CurveStore>();
    std::vector<Measurement> measurements;
    std::unique_ptr<ReferenceCurves> reference;
    CurveLegend legend;
    Shown() {
        legend.traces.curves = curves.get();
        legend.traces.freq_low = 1;
        legend.traces.decades = 3;
        legend.colors = DefaultTraceColors();
    }
    // Gives a curve the same amplitude and phase at each sweep point and shows it, so its trace is
    // two level lines.
    void Flat(Curve c, double amplitude, double phase) {
        curves->Amp(c).fill(amplitude);
        curves->Phase(c).fill(phase);
        legend.traces.show[static_cast<std::size_t>(c)] = true;
    }
};

TEST(LegendEntriesTest, EveryShownTraceInItsColourInDrawingOrder) {
    // Speaker X is filled before Zspkr, yet the expected list has Zspkr first: the order is that
    // of the curves, not of the calls.
    Shown s;
    s.Flat(Curve::SpeakerX, 20.0, 0.0);
    s.Flat(Curve::Zspkr, 8.0, 0.0);
    s.curves->extra.Amp(ExtraCurve::GroupDelay).fill(3.0);
    s.legend.traces.extras[static_cast<std::size_t>(ExtraCurve::GroupDelay)] = true;
    s.legend.traces.extras[static_cast<std::size_t>(ExtraCurve::MaxInput)] = true;  // holds no values
    s.reference = HoldReference(*s.curves, SweepSettings{1, 3}, "old.param");
    // The whole reference gets one entry, not one per curve, in the blended colour of the first
    // shown curve.
    s.legend.traces.reference = s.reference.get();
    s.measurements = {{MeasurementKind::Impedance, "woofer.zma", {1, 1000}, {6, 6}, {}},
                      {MeasurementKind::Response, "mic.frd", {1, 1000}, {80, 80}, {}}};
    // The legend sees the fixture's vector itself, which is why the name changed further down
    // shows up without a second assignment.
    s.legend.traces.measurements = s.measurements;
    const std::vector<LegendEntry> expected{
        {"Z Spkr in Air, Ohm", DefaultTraceColors().Of(Curve::Zspkr)},
        {"Speaker X, 0.1 mm", DefaultTraceColors().Of(Curve::SpeakerX)},
        {"Group Delay, ms", ExtraCurveColor(ExtraCurve::GroupDelay)},
        {"Reference: old.param", BlendTowardBackground(DefaultTraceColors().Of(Curve::Zspkr), true)},
        {"woofer.zma, Ohm", MeasurementColor(0)},
        {"mic.frd, dB", MeasurementColor(1)},
    };
    EXPECT_EQ(LegendEntries(s.legend, true), expected);
    // A file name that is not UTF-8 is drawn with its bad bytes replaced.
    s.measurements[1].name = "mic\xFF.frd";
    EXPECT_EQ(LegendEntries(s.legend, true).back().text, "mic\xEF\xBF\xBD.frd, dB");
    // The temporary lives until the end of the full expression, so its legend's pointer to the
    // curves is still good during the call.
    EXPECT_TRUE(LegendEntries(Shown().legend, false).empty());
}

// Boxes of 100 x 40 on the default plot (30..970 x 9..675), 6 pixels in.
TEST(LegendCornerTest, FewestPointsCoveredAndOtherBoxesKeptOff) {
    const GraphGeometry g;
    // 970 - 6 - 100 = 864 and 675 - 6 - 40 = 629. The top right box therefore covers columns 864
    // to 963 and rows 15 to 54, the edges that the last cases probe.
    ASSERT_EQ(LegendBoxAt(LegendCorner::TopRight, 100, 40, g), (PixelArea{864, 15, 100, 40}));
    ASSERT_EQ(LegendBoxAt(LegendCorner::BottomLeft, 100, 40, g), (PixelArea{36, 629, 100, 40}));
    // One point well inside each corner's box, named after the corner; listing a point twice makes
    // that corner cost more.
    const CanvasPoint tr{900, 30}, tl{50, 30}, bl{50, 650}, br{900, 650};
    const PixelArea br_box = LegendBoxAt(LegendCorner::BottomRight, 100, 40, g);
    // Occupied corners are passed over while a free one is left; among the rest the fewest covered
    // points win, and ties go top right, bottom left, bottom right, top left.
    const struct {
        std::vector<CanvasPoint> points;
        std::vector<PixelArea> occupied;
        LegendCorner expected;
    } cases[] = {
        {{}, {}, LegendCorner::TopRight},  // a tie: top right first
        {{tr}, {}, LegendCorner::BottomLeft},
        {{tr, bl, br}, {}, LegendCorner::TopLeft},
        {{tr, tl}, {}, LegendCorner::BottomLeft},
        {{tr, tl, bl, bl}, {}, LegendCorner::BottomRight},
        {{tr, tr, tl, tl, bl, br}, {}, LegendCorner::BottomLeft},  // ties go in order
        {{tr, tl, bl}, {br_box}, LegendCorner::TopRight},           // the free box wins over the empty one
        {{tr, tl, bl}, {PixelArea{0, 0, 0, 0}}, LegendCorner::BottomRight},  // an empty area occupies nothing
        // All taken: the fewest points.
        {{tr, tr, tl, bl, bl, br, br}, {PixelArea{0, 0, 1000, 700}}, LegendCorner::TopLeft},
        {{{963, 54}}, {}, LegendCorner::BottomLeft},  // the box's last column and row
        {{{964, 54}, {963, 55}, {863, 30}, {900, 14}}, {}, LegendCorner::TopRight},  // just outside it
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChooseLegendCorner(100, 40, c.points, c.occupied, g), c.expected) << c.points.size();
    }
    // The first two points rule out top right and bottom left. The third is the plot's own corner,
    // outside the top left box, so two empty corners tie and bottom right comes first.
    EXPECT_EQ(ChooseLegendCorner(100, 40, std::vector<CanvasPoint>{{963, 54}, {50, 650}, {30, 9}}, {}, g),
              LegendCorner::BottomRight);
}

TEST(LegendDrawingTest, BoxWhereTheTracesLeaveRoomWithHeaderAndEntriesInTheirColours) {
    Shown s;
    GraphScales scales;  // 0 .. 100 on the amplitude scale
    scales.ComputeSpans();
    // Along the top at 95, its phase of 0 in the middle: the top corners are taken.
    s.Flat(Curve::Spl, 95.0, 0.0);
    s.legend.header = "Defaults, 1 - 1000 Hz";
    const std::vector<CanvasPoint> points = TracePixels(scales, s.legend.traces);
    // Each point counts twice, once for amplitude and once for phase; the amplitude comes first,
    // as the next check relies on.
    ASSERT_EQ(points.size(), 2 * kSweepPoints);
    EXPECT_EQ(points.front(), (CanvasPoint{30, 42}));  // 675 - 95 * 6.66, rounded
    RecordingCanvas canvas;
    const PixelArea box = DrawCurveLegend(canvas, scales, s.legend);
    const int line = RecordingCanvas::kTextHeight;
    // The header has 21 characters, so the box is 4 + 7 * 21 + 4 = 155 wide. The entry needs less,
    // 22 + 7 * 16 + 4 = 138, its text being indented by 22 to leave room for the swatch.
    const int width = 4 + RecordingCanvas::kTextAdvance * 21 + 4;  // the header is the widest line
    const int height = 2 * line + 8;
    // Row 42 crosses both top boxes, which start at row 15 and are 34 high. Both bottom corners
    // are empty, and the left one wins the tie.
    EXPECT_EQ(box, (PixelArea{36, 675 - 6 - height, width, height}));
    ASSERT_EQ(canvas.Rects().size(), 1u);
    EXPECT_EQ(canvas.Rects()[0], (DrawnRect{box.x, box.y, box.x + width, box.y + height, kBlack, true, kWhite}));
    const Color red = DefaultTraceColors().Of(Curve::Spl);
    EXPECT_EQ(canvas.Texts(), (std::vector<DrawnText>{{box.x + 4, box.y + 4, "Defaults, 1 - 1000 Hz", kWhite},
                                                      {box.x + 22, box.y + 4 + line, "Spl Spkr+box, dB", red}}));
    // The legend draws no traces itself, so the only line is the swatch of the single entry.
    ASSERT_EQ(canvas.Lines().size(), 1u);
    EXPECT_EQ(canvas.Lines()[0].color, red);
    EXPECT_EQ(canvas.CurrentPenWidth(), 1);

    // On white, in the white background's colours; nothing shown, nothing drawn.
    scales.CbxWhiteBkgdClick(true);
    // Clears the earlier calls, so that the entries at index 0 belong to the drawing that follows.
    canvas.Clear();
    DrawCurveLegend(canvas, scales, s.legend);
    EXPECT_EQ(canvas.Rects().at(0).fill, kWhite);
    EXPECT_EQ(canvas.Texts().at(0).color, kBlack);
    canvas.Clear();
    EXPECT_EQ(DrawCurveLegend(canvas, scales, Shown().legend), PixelArea{});
    EXPECT_TRUE(canvas.Calls().empty());
}

// Max SPL's box of binding limits holds the lower right corner.
TEST(LegendDrawingTest, KeepsOffTheMaxSplLegend) {
    Shown s;
    GraphScales scales;
    scales.ComputeSpans();
    s.Flat(Curve::Spl, 95.0, 95.0);  // the top corners taken, amplitude and phase
    // Without headroom Max SPL has no values, and its box of limits would not appear.
    s.curves->extra.headroom = true;
    s.curves->extra.binding.fill(0);  // Xmax binds everywhere
    s.legend.traces.extras[static_cast<std::size_t>(ExtraCurve::MaxSpl)] = true;
    s.curves->extra.Amp(ExtraCurve::MaxSpl).fill(95.0);
    RecordingCanvas canvas;
    const PixelArea limits = LimitLegendArea(canvas, s.curves->extra, s.legend.traces.extras);
    // An empty area occupies nothing, so the check on the corner needs a real box here.
    ASSERT_GT(limits.width, 0);
    const PixelArea box = DrawCurveLegend(canvas, scales, s.legend);
    EXPECT_EQ(box.x, 36);  // bottom left, beside the limits' box
    EXPECT_GT(box.y, 600);
}

}  // namespace
}  // namespace korvanel
