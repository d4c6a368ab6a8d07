/*
 * Checks how tolerance spreads are shaded, outlined and put into words. Most tests fill a spread
 * with constant values, draw it onto a canvas that records each call, and compare the recorded
 * polygons, lines and pen state with pixels worked out through the traces' own point mapping. That
 * mapping depends on the scales, so a grid or a full plot has to be drawn before any expected
 * pixel is computed. The last test needs no canvas: it compares the note text at one sweep point
 * and the empty results for hidden curves and indices out of range.
 */
#include "core/graph/tolerance_bands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/graph/extra_traces.h"
#include "core/graph/graph_geometry.h"
#include "core/graph/log_grid.h"
#include "core/graph/plot_curves.h"
#include "core/graph/recording_canvas.h"
#include "core/graph/trace_drawing.h"
#include "support/special_values.h"

namespace korvanel {
namespace {

using testing::kNaN;
// Index of the last sweep point, not a count: TracePoint takes it as the end of the trace, and
// kLast + 1 is the first index out of range.
constexpr int kLast = static_cast<int>(kSweepPoints) - 1;

// A spread held in arrays of its own, every point the same unless a test changes one.
struct Spread {
    Samples nominal{}, p5{}, p95{}, min{}, max{};
    Spread(double n, double lo, double hi, double mn, double mx) {
        nominal.fill(n);
        p5.fill(lo);
        p95.fill(hi);
        min.fill(mn);
        max.fill(mx);
    }
    SpreadSamples View() const { return {nominal, p5, p95, min, max}; }
};

ShownCurves Show(Curve c) {
    ShownCurves show{};
    show[static_cast<std::size_t>(c)] = true;
    return show;
}

// Gets the expected pixel from TracePoint instead of fixed numbers, so it follows the current
// scales. A failed mapping is reported, but the test goes on with whatever x and y then hold.
std::pair<int, int> At(std::int32_t shift, std::int32_t span, int i, double v) {
    int x = 0, y = 0;
    EXPECT_TRUE(TracePoint(shift, span, kLast, i, v, x, y));
    return {x, y};
}

struct Drawn {
    GraphScales scales;
    RecordingCanvas canvas;
    // The background is chosen before the grid is drawn, and the grid drawing gives the scales the
    // spans At needs. Clearing the canvas afterwards leaves only the band's own calls to be
    // counted.
    explicit Drawn(bool white) {
        scales.CbxWhiteBkgdClick(white);
        DrawLogGrid(canvas, scales, 10, 2, {});
        canvas.Clear();
    }
};

// The band is one polygon along p95 and back along p5, at the points the
// traces use, in the curve's colour at the background's opacity; min and max
// come after every band, dimmed; the nominal last, in full colour.
TEST(ToleranceBands, BandMinMaxAndNominalInOrderOnEitherBackground) {
    const Spread amp(80, 78, 82, 76, 84), phase(45, 40, 50, 35, 55);
    const CurveSpreadView views[] = {{Curve::Spl, amp.View(), phase.View()}};
    const TraceColors colors = DefaultTraceColors();
    const Color spl = colors.Of(Curve::Spl);
    for (const bool white : {false, true}) {
        Drawn d(white);
        DrawToleranceBands(d.canvas, d.scales, {views, {}}, Show(Curve::Spl), colors);
        const auto& areas = d.canvas.Areas();
        // One polygon for the amplitude and one for the phase, in that order.
        ASSERT_EQ(areas.size(), 2u);
        const double opacity = white ? kBandOpacityWhite : kBandOpacityBlack;
        for (const DrawnArea& a : areas) {
            EXPECT_EQ(a.color, spl);
            EXPECT_EQ(a.opacity, opacity);
            ASSERT_EQ(a.corners.size(), 2 * kSweepPoints);
        }
        const std::int32_t as = d.scales.AmplitudeShift(), an = d.scales.AmplitudeSpan();
        const auto first_up = At(as, an, 0, 82), last_up = At(as, an, kLast, 82), last_lo = At(as, an, kLast, 78);
        EXPECT_EQ(areas[0].corners.front(), (CanvasPoint{first_up.first, first_up.second}));
        // The p95 edge fills corners 0 to kLast and the p5 edge starts at kSweepPoints, again at
        // the last point. The way back therefore ends on p5 at point 0, which is the back corner
        // checked for the phase.
        EXPECT_EQ(areas[0].corners[kLast], (CanvasPoint{last_up.first, last_up.second}));
        EXPECT_EQ(areas[0].corners[kSweepPoints], (CanvasPoint{last_lo.first, last_lo.second}));
        const auto phase_lo = At(d.scales.PhaseShift(), d.scales.PhaseSpan(), 0, 40);
        EXPECT_EQ(areas[1].corners.back(), (CanvasPoint{phase_lo.first, phase_lo.second}));

        // Every shade before the first line: no band covers a line of the spread.
        const auto& calls = d.canvas.Calls();
        // Searched from the end, so this is a reverse iterator; rend() - last_shade - 1 turns it
        // into an index from the front, comparable with that of the first line.
        const auto last_shade = std::find_if(calls.rbegin(), calls.rend(), [](const RecordedCall& c) {
            return c.call == CanvasCall::ShadeArea;
        });
        const auto first_line = std::find_if(calls.begin(), calls.end(), [](const RecordedCall& c) {
            return c.call == CanvasCall::LineTo;
        });
        EXPECT_LT(calls.rend() - last_shade - 1, first_line - calls.begin());

        // Dimming moves the colour 35% towards the background: on white the zero channels of red
        // rise to 0.35 × 255 = 89.25, stored as 0x59.
        const Color dim = ColorFromRgb(white ? 0xFF5959 : 0xA60000);  // 255 - 0.35 × 255 = 165.75
        const auto y_of = [&](double v) { return At(as, an, 500, v).second; };
        std::vector<Color> amp_lines;  // the colours of the horizontal amplitude lines, in order
        for (const DrawnLine& l : d.canvas.Lines()) {
            // Picks out min, max and nominal by height, then merges neighbouring lines of one
            // colour. The result {dim, spl} thus means that no dimmed line follows the first
            // full-colour one.
            if (l.y1 == l.y2 && (l.y1 == y_of(76) || l.y1 == y_of(84) || l.y1 == y_of(80))) {
                if (amp_lines.empty() || amp_lines.back() != l.color) amp_lines.push_back(l.color);
            }
        }
        // The dim values above are worked out from pure red, so they hold only while this is the
        // default colour.
        ASSERT_EQ(spl, ColorFromRgb(0xFF0000));
        EXPECT_EQ(amp_lines, (std::vector<Color>{dim, spl}));
        EXPECT_EQ(d.canvas.CurrentPenWidth(), 1);
        EXPECT_EQ(d.canvas.CurrentPenStyle(), PenStyle::Solid);
    }
}

// A NaN ends a piece of the band, and so does a wrap of the nominal phase,
// so no shade sweeps across the plot where the phase jumps by 360°.
TEST(ToleranceBands, GapsAndPhaseWrapsSplitTheBand) {
    Spread amp(80, 78, 82, 76, 84), phase(170, 165, 175, 160, 178);
    // Only p5 is missing here, yet the whole point drops out: points 0-299 give 300 pairs of
    // corners and 301 to the end give kSweepPoints - 301.
    amp.p5[300] = kNaN;
    // The nominal goes from 170 to -170 between points 599 and 600. No point is lost at a wrap, so
    // the two phase pieces together still hold every sweep point.
    for (std::size_t i = 600; i < kSweepPoints; ++i) {
        phase.nominal[i] = -170;
        phase.p5[i] = -175;
        phase.p95[i] = -165;
    }
    const CurveSpreadView views[] = {{Curve::Spl, amp.View(), phase.View()}};
    Drawn d(false);
    DrawToleranceBands(d.canvas, d.scales, {views, {}}, Show(Curve::Spl), DefaultTraceColors());
    const auto& areas = d.canvas.Areas();
    ASSERT_EQ(areas.size(), 4u);
    EXPECT_EQ(areas[0].corners.size(), 2 * 300u);
    EXPECT_EQ(areas[1].corners.size(), 2 * (kSweepPoints - 301));
    EXPECT_EQ(areas[2].corners.size(), 2 * 600u);
    EXPECT_EQ(areas[3].corners.size(), 2 * (kSweepPoints - 600));

    // An amplitude that wraps nothing is not split where it jumps.
    Spread step(80, 78, 82, 76, 84);
    // A fall from 80 to -400 is more than 360, so a wrap test applied to amplitudes by mistake
    // would split this band. With the phase left empty, one area is expected in all.
    for (std::size_t i = 500; i < kSweepPoints; ++i) step.p95[i] = step.p5[i] = step.nominal[i] = -400;
    const CurveSpreadView jumping[] = {{Curve::Spl, step.View(), {}}};
    Drawn e(false);
    DrawToleranceBands(e.canvas, e.scales, {jumping, {}}, Show(Curve::Spl), DefaultTraceColors());
    EXPECT_EQ(e.canvas.Areas().size(), 1u);
}

TEST(ToleranceBands, ExtraCurvesInTheirColourNominalTwoPixelsWide) {
    const Spread gd(12, 11, 13, 10, 14);
    const ExtraSpreadView views[] = {{ExtraCurve::GroupDelay, gd.View()}};
    ShownExtras extras{};
    Drawn d(true);
    // Nothing may be recorded while the curve is hidden, which lets the second call use the same
    // canvas without clearing it.
    DrawToleranceBands(d.canvas, d.scales, {{}, views}, {}, DefaultTraceColors(), extras);
    EXPECT_TRUE(d.canvas.Areas().empty());  // not shown
    EXPECT_TRUE(d.canvas.Lines().empty());
    extras[static_cast<std::size_t>(ExtraCurve::GroupDelay)] = true;
    DrawToleranceBands(d.canvas, d.scales, {{}, views}, {}, DefaultTraceColors(), extras);
    ASSERT_EQ(d.canvas.Areas().size(), 1u);
    const Color color = ExtraCurveColor(ExtraCurve::GroupDelay);
    EXPECT_EQ(d.canvas.Areas()[0].color, color);
    // Extra curves are placed on the amplitude scale, whatever their unit.
    const int y_nominal = At(d.scales.AmplitudeShift(), d.scales.AmplitudeSpan(), 0, 12).second;
    const int y_min = At(d.scales.AmplitudeShift(), d.scales.AmplitudeSpan(), 0, 10).second;
    bool nominal = false, min = false;
    for (const DrawnLine& l : d.canvas.Lines()) {
        // Each matching line overwrites the flag, so the last one at that height decides; starting
        // from false also catches a line that was never drawn.
        if (l.y1 == y_nominal && l.y2 == y_nominal) nominal = l.color == color && l.width == 2;
        if (l.y1 == y_min && l.y2 == y_min) min = l.color != color && l.width == 1;
    }
    EXPECT_TRUE(nominal);
    EXPECT_TRUE(min);
    EXPECT_EQ(d.canvas.CurrentPenWidth(), 1);
}

// Under the live curves: PlotCurves draws the bands before the design's own traces.
TEST(ToleranceBands, PlotCurvesDrawsThemUnderTheLiveCurves) {
    const Spread amp(80, 78, 82, 76, 84), phase(45, 40, 50, 35, 55);
    const CurveSpreadView views[] = {{Curve::Spl, amp.View(), phase.View()}};
    const ToleranceBands bands{views, {}};
    CurveStore curves;
    // 81 and 46 differ from every value of the spread, which gives the live traces heights of
    // their own.
    curves.Amp(Curve::Spl).fill(81);
    curves.Phase(Curve::Spl).fill(46);
    GraphScales scales;
    RecordingCanvas canvas;
    PlotCurves(canvas, scales, curves, 10, 2, Show(Curve::Spl), DefaultTraceColors(), {}, nullptr, {}, {}, {}, &bands);
    ASSERT_EQ(canvas.Areas().size(), 2u);
    // Read only after PlotCurves, since the scales start without spans.
    const int y_live = At(scales.AmplitudeShift(), scales.AmplitudeSpan(), 0, 81).second;
    const auto& lines = canvas.Lines();
    ASSERT_FALSE(lines.empty());
    const auto live = std::find_if(lines.begin(), lines.end(), [&](const DrawnLine& l) { return l.y1 == y_live; });
    const int y_nominal = At(scales.AmplitudeShift(), scales.AmplitudeSpan(), 0, 80).second;
    const auto nominal = std::find_if(lines.begin(), lines.end(), [&](const DrawnLine& l) { return l.y1 == y_nominal; });
    ASSERT_NE(live, lines.end());
    // Compares positions in drawing order. If no line started at the height of 80, nominal would
    // be the end iterator and this would fail too.
    EXPECT_LT(nominal, live);
}

TEST(ToleranceBands, NotesGiveTheBandFromP5ToP95PerShownCurve) {
    const Spread amp(80, 78.5, 82.25, 76, 84), phase(45, 40, 50.5, 35, 55);
    // At 0.1 mm per unit, the p5 of 40 and p95 of 60 must read as 4 and 6 mm.
    const Spread zamp(50, 40, 60, 30, 70), zphase(0, -1, 1, -2, 2);
    const Spread maxspl(104.2, 103.9, 104.4, 100, 110);
    const CurveSpreadView views[] = {{Curve::Spl, amp.View(), phase.View()}, {Curve::SpeakerX, zamp.View(), zphase.View()}};
    const ExtraSpreadView extra_views[] = {{ExtraCurve::MaxSpl, maxspl.View()}};
    const ToleranceBands bands{views, extra_views};
    ShownCurves show = Show(Curve::Spl);
    show[static_cast<std::size_t>(Curve::SpeakerX)] = true;
    ShownExtras extras{};
    extras[static_cast<std::size_t>(ExtraCurve::MaxSpl)] = true;
    const ReadoutNotes notes = ToleranceNotes(bands, 500, show, extras);
    ReadoutNotes expected;
    // Amplitudes in physical units: Speaker X is kept in 0.1 mm.
    expected.curve[static_cast<std::size_t>(Curve::SpeakerX)] =
        "p5\xE2\x80\x93p95 4 \xE2\x80\xA6 6 mm, -1 \xE2\x80\xA6 1\xC2\xB0";
    expected.curve[static_cast<std::size_t>(Curve::Spl)] =
        "p5\xE2\x80\x93p95 78.5 \xE2\x80\xA6 82.25 dB, 40 \xE2\x80\xA6 50.5\xC2\xB0";
    // An extra curve has no phase, so its note stops after the amplitude range.
    expected.extra[static_cast<std::size_t>(ExtraCurve::MaxSpl)] = "p5\xE2\x80\x93p95 103.9 \xE2\x80\xA6 104.4 dB";
    // Comparing the whole struct also proves that the notes of all other curves stay empty.
    EXPECT_EQ(notes, expected);
    // Only what is shown.
    show[static_cast<std::size_t>(Curve::Spl)] = false;
    EXPECT_EQ(ToleranceNotes(bands, 500, show, {}).curve[static_cast<std::size_t>(Curve::Spl)], "");
    // An index just outside either end of the sweep gives empty notes even though curves are
    // shown; the last check is the reverse, a valid index with nothing shown.
    EXPECT_EQ(ToleranceNotes(bands, -1, show, extras), ReadoutNotes{});
    EXPECT_EQ(ToleranceNotes(bands, kLast + 1, show, extras), ReadoutNotes{});
    EXPECT_EQ(ToleranceNotes(bands, 0, {}, {}), ReadoutNotes{});
}

}  // namespace
}  // namespace korvanel
