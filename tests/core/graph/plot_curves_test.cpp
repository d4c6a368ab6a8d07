/*
 * Checks which curves PlotCurves draws over the grid, in what order and in which colours. Plot
 * fills each curve with constant values, so its traces are flat lines at known heights, and gives
 * each slot its own small colour number, so the recorded pen colours tell which slot was drawn.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/graph/plot_curves.h"
#include "core/graph/recording_canvas.h"

namespace korvanel {
namespace {

TEST(TraceColorsTest, DefaultsInToolkitByteOrder) {
    TraceColors c{};
    SetDefaultColors(c);
    // RGB FF0000 (red) is stored as 0x0000FF.
    EXPECT_EQ(c.slot, (std::array<Color, kCurveCount>{0xFF00FF, 0x00B4C8, 0x00D000, 0xE0B000, 0x008020, 0x7090C0,
                                                      0x909090, 0x6000D0, 0x007070, 0x0000FF, 0xA0C800, 0xB00070}));
    EXPECT_EQ(c.Of(Curve::Spl), ColorFromRgb(0xFF0000));
    EXPECT_EQ(RedOf(c.Of(Curve::Spl)), 0xFF);
    EXPECT_EQ(BlueOf(c.Of(Curve::Spl)), 0x00);
}

struct Plot {
    std::unique_ptr<CurveStore> curves = std::make_unique<CurveStore>();
    GraphScales scales;
    RecordingCanvas canvas;
    TraceColors colors{};
    ShownCurves show{};

    Plot() {
        // Colour k + 1 for slot k, so order shows in the recorded colours.
        for (std::size_t k = 0; k < kCurveCount; ++k) {
            colors.slot[k] = static_cast<Color>(k + 1);
            curves->amplitude[k].fill(50.0);
            curves->phase[k].fill(90.0);
        }
    }
    GraphWindowFrame Draw() { return PlotCurves(canvas, scales, *curves, 1, 3, show, colors, "title"); }
    // Pen colours set after the grid, in order.
    std::vector<Color> TracePenColors() const {
        std::vector<Color> out;
        // The grid sets its pen before its rectangle, so pen colours recorded after the rectangle
        // belong to the traces.
        bool grid_done = false;
        for (const RecordedCall& c : canvas.Calls()) {
            if (c.call == CanvasCall::TextOut) continue;
            if (c.call == CanvasCall::PenColor && grid_done) out.push_back(c.color);
            if (c.call == CanvasCall::Rectangle) grid_done = true;
        }
        return out;
    }
};

TEST(PlotCurvesTest, NothingShownDrawsTheGridAlone) {
    Plot p;
    const GraphWindowFrame frame = p.Draw();
    EXPECT_TRUE(p.TracePenColors().empty());
    for (const DrawnLine& l : p.canvas.Lines()) EXPECT_EQ(l.color, kWhite);
    EXPECT_EQ(frame.caption, "title");
}

TEST(PlotCurvesTest, ShownSlotsInOrderAmplitudeThenPhase) {
    Plot p;
    p.show.fill(true);
    p.Draw();
    std::vector<Color> expected;
    // Each slot sets its pen twice, once for the amplitude and once for the phase.
    for (Color c = 1; c <= 12; ++c) expected.insert(expected.end(), {c, c});
    EXPECT_EQ(p.TracePenColors(), expected);

    // Each slot: 1000 solid segments at 50 (y 342), then 500 dashed at 90° (y 275).
    std::vector<DrawnLine> slot_lines;
    for (const DrawnLine& l : p.canvas.Lines()) {
        if (l.color == 12) slot_lines.push_back(l);
    }
    // Must stop the test on a mismatch, since index 1000 is read below. The heights are 675 - 50 /
    // 100 * 666 = 342 and, for the phase, 675 - (180 + 90) / 450 * 666 = 275.4, so 275; the grid
    // line at 90° is at 276 because grid lines truncate their offset.
    ASSERT_EQ(slot_lines.size(), 1500u);
    EXPECT_EQ(slot_lines.front(), (DrawnLine{30, 342, 31, 342, 12}));
    EXPECT_EQ(slot_lines[1000].y1, 275);
    EXPECT_EQ(p.canvas.Lines().back().color, 12u);
}

TEST(PlotCurvesTest, OnlyTickedSlots) {
    Plot p;
    p.show[static_cast<std::size_t>(Curve::Spl)] = true;
    p.show[static_cast<std::size_t>(Curve::Zspkr)] = true;
    p.Draw();
    // Spl was ticked first but comes last: slot order decides, not the order of ticking.
    EXPECT_EQ(p.TracePenColors(), (std::vector<Color>{1, 1, 10, 10}));
}

}  // namespace
}  // namespace korvanel
