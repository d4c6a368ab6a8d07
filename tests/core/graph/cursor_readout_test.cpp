/*
 * Checks the way from a pixel to the cursor on screen: SweepIndexAt turns a position into a sweep
 * point, CursorReadout turns that point into coloured text lines, and DrawCursor puts the line and
 * its box on a canvas. Drawing goes to a RecordingCanvas, whose recorded calls are compared
 * exactly. The expected pixels rest on the default plot, columns 30 to 970 and rows 9 to 675,
 * where point i falls on column 30 + 0.94 * i, rounded. The last test compares the cursor line's
 * colour with those of the grid and the traces.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/graph/cursor_readout.h"
#include "core/graph/graph_scales.h"
#include "core/graph/log_grid.h"
#include "core/graph/measurement_traces.h"
#include "core/graph/recording_canvas.h"
#include "core/graph/reference_curves.h"
#include "core/graph/trace_colors.h"
#include "core/graph/trace_drawing.h"
#include "core/model/frequency_range.h"
#include "support/special_values.h"

namespace korvanel {

// GoogleTest finds this by argument-dependent lookup when an expectation fails, so it stays in
// korvanel itself; inside the unnamed namespace below it would not be found.
void PrintTo(const ReadoutLine& l, std::ostream* os) { *os << '"' << l.text << "\" #" << std::hex << l.color; }

namespace {

using testing::kNaN;
using testing::kInf;


// A pixel and the sweep point expected under it, -1 where the pixel lies outside the plot.
struct PointCase {
    int x, y, index;
};

TEST(CursorReadoutTest, SweepIndexAtEndsNearestColumnAndOutside) {
    for (const PointCase& c : {
             PointCase{30, 300, 0}, {970, 300, 1000},  // both ends of the plot
             {500, 9, 500}, {500, 675, 500},           // top and bottom rows belong to it
             {31, 300, 1},                             // 0.94 rounds up
             {38, 300, 8},                             // points 8 and 9 share column 38: the lower
             {54, 300, 25},                            // 23.5 rounds to even 24, as the traces round
             {100, 300, 74},                           // 70.5 rounds to 70, shared by points 74 and 75
             {29, 300, -1}, {971, 300, -1}, {500, 8, -1}, {500, 676, -1}, {-5, -5, -1},
         }) {
        EXPECT_EQ(SweepIndexAt(c.x, c.y), c.index) << c.x << "," << c.y;
    }
}

// 1001 points share 941 columns, so each column has at least one point and some have two. Finding
// a point whose predecessor lies strictly further left proves that it is the lowest in its column.
TEST(CursorReadoutTest, EveryColumnFindsItsLowestPointAndTheTracesAgree) {
    for (int x = 30; x <= 970; ++x) {
        const int i = SweepIndexAt(x, 300);
        ASSERT_GE(i, 0) << x;
        EXPECT_EQ(SweepPointX(i), x) << x;
        if (i > 0) {
            EXPECT_LT(SweepPointX(i - 1), x) << x;
        }
    }
    // SweepPointX is where the traces put each point.
    GraphScales scales;
    // The spans are zero until they are computed, and the trace is scaled by them.
    scales.ComputeSpans();
    RecordingCanvas canvas;
    const std::vector<double> flat(kSweepPoints, 50.0);
    DispAmplitudeTrace(canvas, scales, 1000, kWhite, flat);
    int i = 0;
    for (const RecordedCall& c : canvas.Calls()) {
        // Other recorded calls carry no point of the trace; counting them would put i out of step
        // with the sweep.
        if (c.call != CanvasCall::MoveTo && c.call != CanvasCall::LineTo) continue;
        EXPECT_EQ(c.x, SweepPointX(i)) << i;
        ++i;
    }
    EXPECT_EQ(i, 1001);
}

// Four curves with known values at point 500 (31.62 Hz on 1-1000 Hz); slot k
// in colour k + 1.
struct Readout {
    // Holds the store, the shown flags and the colours that CursorReadout reads, so a test can
    // change one of them and ask again through At.
    std::unique_ptr<CurveStore> curves = std::make_unique<CurveStore>();
    ShownCurves show{};
    TraceColors colors{};
    Readout() {
        for (std::size_t k = 0; k < kCurveCount; ++k) colors.slot[k] = static_cast<Color>(k + 1);
        Set(Curve::Zspkr, 7.12345, -45.5);
        Set(Curve::SpeakerX, 12.5, 180.0);  // 0.1 mm on the graph
        Set(Curve::Spl, kInf, kNaN);
        Set(Curve::AmpI, 33.333, -kInf);  // ×10 on the graph
    }
    // Writes point 500 alone and turns the curve on; readings of a curve's values are therefore
    // meaningful at that index only.
    void Set(Curve c, double amplitude, double phase) {
        curves->Amp(c)[500] = amplitude;
        curves->Phase(c)[500] = phase;
        show[static_cast<std::size_t>(c)] = true;
    }
    // The sweep starts at 1 Hz and spans 3 decades, so index 500 reads 10^(3 * 500 / 1000) = 31.62
    // Hz and index 1000 reads 1000 Hz.
    std::vector<ReadoutLine> At(int index, const ReferenceCurves* ref = nullptr, bool white = false) const {
        return CursorReadout(*curves, 1, 3, index, show, colors, ref, white);
    }
};

TEST(CursorReadoutTest, LinesInPhysicalUnitsInSlotOrder) {
    const Readout r;
    const std::vector<ReadoutLine> expected{
        {"f = 31.62 Hz", kWhite},
        {"Z Spkr in Air: 7.123 Ohm, -45.5\xC2\xB0", 1},
        {"Speaker X: 1.25 mm, 180\xC2\xB0", 9},
        {"Spl Spkr+box: +Inf dB, Nan\xC2\xB0", 10},
        {"Amplifier I Out: 3.333 A, -Inf\xC2\xB0", 12},
    };
    const std::vector<ReadoutLine> lines = r.At(500);
    EXPECT_EQ(lines, expected);
    // The background changes the frequency line's colour, white to black; curve lines keep their
    // slot colours.
    EXPECT_EQ(r.At(500, nullptr, true).front(), (ReadoutLine{"f = 31.62 Hz", kBlack}));
    EXPECT_EQ(ReadoutText(lines), "f = 31.62 Hz\nZ Spkr in Air: 7.123 Ohm, -45.5\xC2\xB0\nSpeaker X: 1.25 mm, "
                                  "180\xC2\xB0\nSpl Spkr+box: +Inf dB, Nan\xC2\xB0\nAmplifier I Out: 3.333 A, -Inf\xC2\xB0");
    EXPECT_EQ(ReadoutText({}), "");
    EXPECT_EQ(r.At(0).front().text, "f = 1 Hz");
    EXPECT_EQ(r.At(1000).front().text, "f = 1000 Hz");
    // Outside 0 to 1000 even the frequency line is left out, so the -1 that SweepIndexAt returns
    // off the plot can be passed straight on.
    EXPECT_TRUE(r.At(1001).empty());
    EXPECT_TRUE(r.At(-1).empty());
}

TEST(CursorReadoutTest, ReferenceLineAfterEachCurveInTheBlendedColour) {
    Readout r;
    // Drops the two curves with infinite values that the constructor also showed, leaving a pair
    // of lines for each of two curves.
    r.show.fill(false);
    r.show[static_cast<std::size_t>(Curve::Zspkr)] = true;
    r.show[static_cast<std::size_t>(Curve::SpeakerX)] = true;
    // Pure red makes the blend easy to work out: halfway to white is FF8080, halfway to black
    // 800000.
    r.colors.slot[0] = ColorFromRgb(0xFF0000);
    auto ref_store = std::make_unique<CurveStore>();
    ref_store->Amp(Curve::Zspkr)[500] = 8.0;
    ref_store->Phase(Curve::Zspkr)[500] = -30.0;
    ref_store->Amp(Curve::SpeakerX)[500] = 20.0;
    ref_store->Phase(Curve::SpeakerX)[500] = kNaN;
    const auto ref = HoldReference(*ref_store, SettingsForRange(1, false, false, false), "box-b");

    EXPECT_EQ(r.At(500, ref.get(), true),
              (std::vector<ReadoutLine>{
                  {"f = 31.62 Hz", kBlack},
                  {"Z Spkr in Air: 7.123 Ohm, -45.5\xC2\xB0", ColorFromRgb(0xFF0000)},
                  {"Z Spkr in Air (ref): 8 Ohm, -30\xC2\xB0", ColorFromRgb(0xFF8080)},
                  {"Speaker X: 1.25 mm, 180\xC2\xB0", 9},
                  {"Speaker X (ref): 2 mm, Nan\xC2\xB0", BlendTowardBackground(9, true)},
              }));
    EXPECT_EQ(r.At(500, ref.get(), false)[2].color, ColorFromRgb(0x800000));

    // A reference of 10-100 Hz has nothing at 1 Hz.
    const auto narrow = HoldReference(*ref_store, SettingsForRange(2, false, false, false), "box-c");
    // Entry 0 is the frequency and entry 1 the live curve, so entry 2 is the reference, which
    // keeps its line and says that it has no value there.
    EXPECT_EQ(r.At(0, narrow.get())[2].text, "Z Spkr in Air (ref): out of range");
}

// The box for these lines on the recording canvas (7 px per code point, 13 px
// lines): 20 code points at most, so 140 + 2 * (1 + 4) = 150 wide, 2 * 13 +
// 10 = 36 high, from row 9 + 6 = 15.
const std::vector<ReadoutLine> kBoxLines{{"f = 31.62 Hz", 0x111111}, {"Z Spkr in Air: 7\xC2\xB0, 1", 0x222222}};

// A sweep point and the left edge of the box expected for it; the box's size and top row are the
// same in each case.
struct BoxCase {
    int index;
    int box_left;  // 30 + 6 on the left, 970 - 6 - 150 + 1 on the right
};

// The box stays on the right up to point 333 at column 343 and moves to the left from point 334 at
// column 344, about a third of the way across. The degree sign takes two bytes but counts as one
// code point; measuring bytes would make the box 7 pixels too wide.
TEST(CursorReadoutTest, BoxOppositeTheCursorWithFrameFillAndText) {
    ASSERT_EQ(SweepPointX(333), 343);
    ASSERT_EQ(SweepPointX(334), 344);
    for (const bool white : {false, true}) {
        const Color fg = white ? kBlack : kWhite;
        const Color bg = white ? kWhite : kBlack;
        for (const BoxCase& c : {BoxCase{0, 815}, {333, 815}, {334, 36}, {1000, 36}}) {
            SCOPED_TRACE(::testing::Message() << "index " << c.index << " white " << white);
            RecordingCanvas canvas;
            const CursorArea area = DrawCursor(canvas, c.index, kBoxLines, white);
            const int x = SweepPointX(c.index);
            EXPECT_EQ(canvas.Lines(), (std::vector<DrawnLine>{{x, 9, x, 675, kCursorLineColor}}));
            // The rectangle's right and bottom edges are exclusive: 15 + 36 = 51. The line above
            // includes both its ends, so its area is 675 - 9 + 1 = 667 high.
            EXPECT_EQ(canvas.Rects(), (std::vector<DrawnRect>{{c.box_left, 15, c.box_left + 150, 51, bg, true, fg}}));
            EXPECT_EQ(canvas.Texts(), (std::vector<DrawnText>{{c.box_left + 5, 20, kBoxLines[0].text, 0x111111},
                                                              {c.box_left + 5, 33, kBoxLines[1].text, 0x222222}}));
            const CursorArea expected{{x, 9, 1, 667}, {c.box_left, 15, 150, 36}};
            EXPECT_EQ(area, expected);
            RecordingCanvas measuring;
            // The area can be had without drawing: it must match what DrawCursor returned, and the
            // canvas is used for measuring text only, leaving no recorded call.
            EXPECT_EQ(CursorAreaFor(measuring, c.index, kBoxLines), expected);
            EXPECT_TRUE(measuring.Calls().empty());
        }
    }
    RecordingCanvas canvas;
    // Without text the line is still drawn, but there is no frame and the returned box is empty.
    const CursorArea bare = DrawCursor(canvas, 500, {}, false);
    EXPECT_TRUE(canvas.Rects().empty());
    EXPECT_EQ(bare.box, PixelArea{});
    EXPECT_EQ(canvas.Lines().size(), 1u);
}

// The line must not vanish on a grid line nor pass for a curve: its colour is none of the grid's, the
// default curves', the measurements' or their blends toward either background.
TEST(CursorReadoutTest, LineColourIsItsOwnOnBothBackgrounds) {
    // Gathered for both backgrounds, because the grid colours and the blends depend on the
    // background; the plain trace colours go in twice, which changes nothing.
    std::vector<Color> taken;
    for (const bool white : {false, true}) {
        const GridColors grid = GridColorsFor(white);
        taken.insert(taken.end(), {grid.brush, grid.pen, grid.font});
        const TraceColors defaults = DefaultTraceColors();
        std::vector<Color> traces(defaults.slot.begin(), defaults.slot.end());
        for (std::size_t k = 0; k < kMaxMeasurements; ++k) traces.push_back(MeasurementColor(k));
        for (const Color c : traces) taken.insert(taken.end(), {c, BlendTowardBackground(c, white)});
    }
    for (const Color c : taken) {
        SCOPED_TRACE(::testing::Message() << "taken #" << std::hex << c);
        // Apart by more than a quarter of the range in some channel: not a near copy either.
        const int apart = std::max({std::abs(RedOf(c) - RedOf(kCursorLineColor)),
                                    std::abs(GreenOf(c) - GreenOf(kCursorLineColor)),
                                    std::abs(BlueOf(c) - BlueOf(kCursorLineColor))});
        EXPECT_GT(apart, 64);
    }
}

}  // namespace
}  // namespace korvanel
