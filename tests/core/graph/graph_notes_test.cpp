// The notes box over the plot: a lower corner, the one where it hides fewer
// trace points, drawn in the background with an amber frame.
#include <gtest/gtest.h>

#include "core/graph/graph_notes.h"
#include "core/graph/log_grid.h"
#include "core/graph/recording_canvas.h"
#include "core/graph/trace_drawing.h"

namespace korvanel {
namespace {

constexpr std::size_t kNotesZ = static_cast<std::size_t>(Curve::Zspkr);
constexpr int kNotesH = RecordingCanvas::kTextHeight;
constexpr std::int32_t kNotesLast = static_cast<std::int32_t>(kSweepPoints) - 1;

struct Notes : ::testing::Test {
    GraphScales scales;
    CurveStore curves;
    ShownCurves show{};
    RecordingCanvas canvas;
    const std::vector<std::string> two{"Bl: not a number", "Curves of the design before the last edits"};
    void SetUp() override {
        scales.ComputeSpans();
        show[kNotesZ] = true;
        // Amplitude and phase far above the plot: they run along its top edge.
        curves.amplitude[kNotesZ].fill(1e9);
        curves.phase[kNotesZ].fill(1e9);
    }
    // An amplitude that the trace draws 10 pixels above the plot's bottom.
    double LowValue() {
        const GraphGeometry g;
        for (double v = -1000; v < 1000; v += 0.25) {
            int x = 0, y = 0;
            TracePoint(scales.AmplitudeShift(), scales.AmplitudeSpan(), kNotesLast, 0, v, x, y);
            if (y == g.PlotBottom() - 10) return v;
        }
        ADD_FAILURE() << "no value reaches the plot's bottom";
        return 0;
    }
};

TEST_F(Notes, BoxSitsInTheLowerRightCornerByDefault) {
    const GraphGeometry g;
    const PixelArea box = DrawGraphNotes(canvas, two, scales, curves, show, true);
    const int width = static_cast<int>(two[1].size()) * RecordingCanvas::kTextAdvance + 2 * (2 + kCursorBoxPadding);
    const int height = 2 * kNotesH + 2 * (2 + kCursorBoxPadding);
    EXPECT_EQ(box, (PixelArea{g.PlotRight() - kCursorBoxMargin + 1 - width, g.PlotBottom() - kCursorBoxMargin + 1 - height,
                              width, height}));
    ASSERT_EQ(canvas.Rects().size(), 2u);
    EXPECT_EQ(canvas.Rects()[0].fill, kNoteFrameColor);
    EXPECT_EQ(canvas.Rects()[1].fill, GridColorsFor(true).brush);
    ASSERT_EQ(canvas.Texts().size(), 2u);
    EXPECT_EQ(canvas.Texts()[1], (DrawnText{box.x + 6, box.y + 6 + kNotesH, two[1], GridColorsFor(true).font}));
}

TEST_F(Notes, BoxMovesLeftWhereTheTracesRunUnderTheRightCorner) {
    const double low = LowValue();
    for (std::size_t i = kSweepPoints / 2; i < kSweepPoints; ++i) curves.amplitude[kNotesZ][i] = low;
    const PixelArea box = GraphNotesArea(canvas, two, scales, curves, show);
    EXPECT_EQ(box.x, graph::kPlotLeft + kCursorBoxMargin);
    // A trace that is not shown hides nothing.
    show[kNotesZ] = false;
    EXPECT_GT(GraphNotesArea(canvas, two, scales, curves, show).x, 500);
}

TEST_F(Notes, NoNotesDrawNothing) {
    EXPECT_EQ(DrawGraphNotes(canvas, {}, scales, curves, show, false), PixelArea{});
    EXPECT_TRUE(canvas.Calls().empty());
}

}  // namespace
}  // namespace korvanel
