/*
 * Draws the logarithmic frequency grid on a canvas that records its calls, then checks the
 * recorded pixels, labels and colours. Draw runs DrawLogGrid with the fixture's scales and keeps
 * the returned frame, and the helpers pick out lines and texts by position alone. The expected
 * numbers rest on a 1000 by 700 surface whose plot runs from x 30 to 970 and y 9 to 675, so it is
 * 940 pixels wide and 666 high.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/graph/graph_scales.h"
#include "core/graph/log_grid.h"
#include "core/graph/recording_canvas.h"

namespace korvanel {
namespace {

struct Grid {
    RecordingCanvas canvas;
    GraphScales scales;
    GraphWindowFrame frame{};

    explicit Grid(ScalePositions p = kDefaultScalePositions) : scales(p) {}
    Grid& Draw(std::int32_t start, std::int32_t decades) {
        frame = DrawLogGrid(canvas, scales, start, decades, "Korvanel V 1.0 .... Defaults");
        return *this;
    }
    std::vector<int> VerticalX() const {
        std::vector<int> xs;
        for (const DrawnLine& l : canvas.Lines()) {
            if (l.x1 == l.x2) xs.push_back(l.x1);
        }
        return xs;
    }
    std::vector<int> HorizontalY() const {
        std::vector<int> ys;
        for (const DrawnLine& l : canvas.Lines()) {
            if (l.y1 == l.y2) ys.push_back(l.y1);
        }
        return ys;
    }
    std::vector<std::string> TextsAtX(int x) const {
        std::vector<std::string> t;
        for (const DrawnText& d : canvas.Texts()) {
            if (d.x == x) t.push_back(d.text);
        }
        return t;
    }
};

TEST(LogGridTest, DefaultValueLinesAndLabels) {
    Grid g;
    g.Draw(1, 3);
    // Line k lies at 675 - trunc(k * 66.6), ten divisions over 666 pixels: k = 3 gives 675 - 199 =
    // 476, where rounding would give 475.
    EXPECT_EQ(g.HorizontalY(), (std::vector<int>{675, 609, 542, 476, 409, 342, 276, 209, 143, 76, 9}));
    EXPECT_EQ(g.TextsAtX(3),
              (std::vector<std::string>{" 0", "10", "20", "30", "40", "50", "60", "70", "80", "90", "100"}));
    EXPECT_EQ(g.TextsAtX(975), (std::vector<std::string>{"-180", "-135", "-90", "-45", " 0", "45", "90", "135",
                                                         "180", "225", "270"}));
    // Both value labels hang 5 pixels above their line.
    std::vector<int> label_y;
    for (const DrawnText& t : g.canvas.Texts()) {
        if (t.x == 3) label_y.push_back(t.y + 5);
        // Relies on the left label of a line being recorded before its right label; otherwise
        // back() would read another line's height, or an empty vector at the first one.
        if (t.x == 975) {
            EXPECT_EQ(t.y + 5, label_y.back());
        }
    }
    EXPECT_EQ(label_y, g.HorizontalY());
    for (const DrawnLine& l : g.canvas.Lines()) {
        if (l.y1 == l.y2) {
            EXPECT_EQ(l.x1, 30);
            EXPECT_EQ(l.x2, 970);
        } else {
            EXPECT_EQ(l.y1, 9);
            EXPECT_EQ(l.y2, 675);
        }
    }
}

TEST(LogGridTest, TwelveDivisionsAreTruncated) {
    Grid g(ScalePositions{2, 0, 12, 3, 4});
    g.Draw(1, 3);
    std::vector<int> h;
    for (int y : g.HorizontalY()) h.push_back(675 - y);
    EXPECT_EQ(h, (std::vector<int>{0, 55, 111, 166, 222, 277, 333, 388, 444, 499, 555, 610, 666}));
}

struct DecadeCase {
    std::int32_t decades;
    std::vector<int> x;  // m = 1 .. 10 of every decade d < decades
};

class FrequencyLines : public ::testing::TestWithParam<DecadeCase> {};

TEST_P(FrequencyLines, RoundedHalfToEven) {
    const DecadeCase& c = GetParam();
    Grid g;
    g.Draw(10, c.decades);
    std::vector<int> xs = g.VerticalX();
    // One pass of ten lines per decade plus the last pass, whose m = 1 line is
    // the right edge and whose other lines fall beyond the surface.
    ASSERT_EQ(xs.size(), static_cast<std::size_t>(10 * (c.decades + 1)));
    const std::vector<int> inside(xs.begin(), xs.end() - 10);
    EXPECT_EQ(inside, c.x);
    EXPECT_EQ(xs[xs.size() - 10], 970);
    // The nearest of these lines is m = 2 with three decades: 970 + 940 / 3 * log10(2) is about
    // 1064.3. Fewer decades push it farther out.
    for (std::size_t i = xs.size() - 9; i < xs.size(); ++i) EXPECT_GE(xs[i], 1064);
}

// A decade is 940 / decades pixels wide. With two decades m = 2 lies at 30 + 470 * 0.30103 =
// 171.48, so 171, and 500 is listed twice because m = 10 of the first decade and m = 1 of the
// second coincide.
INSTANTIATE_TEST_SUITE_P(
    Decades, FrequencyLines,
    ::testing::Values(
        DecadeCase{1, {30, 313, 478, 596, 687, 761, 824, 879, 927, 970}},
        DecadeCase{2, {30, 171, 254, 313, 359, 396, 427, 454, 478, 500, 500, 641, 724, 783, 829, 866, 897, 924, 948, 970}},
        DecadeCase{3, {30,  124, 179, 219, 249, 274, 295, 313, 329, 343, 343, 438, 493, 532, 562,
                       587, 608, 626, 642, 657, 657, 751, 806, 845, 876, 900, 921, 940, 956, 970}}));

TEST(LogGridTest, FrequencyLabels) {
    Grid g;
    g.Draw(1, 3);
    std::vector<DrawnText> freq;
    for (const DrawnText& t : g.canvas.Texts()) {
        if (t.y == 680) freq.push_back(t);
    }
    ASSERT_GE(freq.size(), 6u);
    const std::vector<DrawnText> first(freq.begin(), freq.begin() + 6);
    // A label starts 8 pixels left of its line: the 2 Hz line is at 124 and its text at 116.
    EXPECT_EQ(first, (std::vector<DrawnText>{{22, 680, " 1", kWhite},
                                             {116, 680, " 2", kWhite},
                                             {211, 680, " 4", kWhite},
                                             {266, 680, " 6", kWhite},
                                             {305, 680, " 8", kWhite},
                                             {335, 680, "10", kWhite}}));
    const DrawnText at_edge{962, 680, "1000", kWhite};
    EXPECT_NE(std::find(freq.begin(), freq.end(), at_edge), freq.end());

    Grid h;
    h.Draw(1000, 1);
    std::vector<std::string> labels;
    for (const DrawnText& t : h.canvas.Texts()) {
        // The x limit keeps out labels beyond the surface. The last pass still adds its m = 1
        // label at the right edge, so 10000 appears twice, first as m = 10 of the only decade.
        if (t.y == 680 && t.x < 1000) labels.push_back(t.text);
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"1000", "2000", "4000", "6000", "8000", "10000", "10000"}));
}

TEST(LogGridTest, ColoursByBackground) {
    for (bool white : {false, true}) {
        Grid g;
        g.scales.CbxWhiteBkgdClick(white);
        g.Draw(1, 3);
        const Color back = white ? kWhite : kBlack;
        const Color fore = white ? kBlack : kWhite;
        // The cleared surface is the first thing drawn.
        const auto& calls = g.canvas.Calls();
        const auto first_draw = std::find_if(calls.begin(), calls.end(), [](const RecordedCall& c) {
            return c.call == CanvasCall::Rectangle || c.call == CanvasCall::LineTo || c.call == CanvasCall::TextOut;
        });
        ASSERT_NE(first_draw, calls.end());
        EXPECT_EQ(first_draw->call, CanvasCall::Rectangle);
        ASSERT_EQ(g.canvas.Rects().size(), 1u);
        EXPECT_EQ(g.canvas.Rects()[0], (DrawnRect{0, 0, 1000, 700, back, true, fore}));
        for (const DrawnLine& l : g.canvas.Lines()) EXPECT_EQ(l.color, fore);
        for (const DrawnText& t : g.canvas.Texts()) EXPECT_EQ(t.color, fore);
    }
}

// A settings file with no per-division values and no divisions: the grid is
// drawn with the default scales instead.
TEST(LogGridTest, UndrawableSettingsDrawTheDefaultScales) {
    Grid g(ScalePositions{9, -1, 0, 9, 2});
    g.Draw(1, 3);
    EXPECT_EQ(g.HorizontalY(), (std::vector<int>{675, 609, 542, 476, 409, 342, 276, 209, 143, 76, 9}));
    // The bottom labels differ from the " 0" and "-180" of the default positions, so line spacing
    // and spans are the default ones while the values at the bottom are not.
    EXPECT_EQ(g.TextsAtX(3).front(), "10");
    EXPECT_EQ(g.TextsAtX(975).front(), "-90");
    EXPECT_EQ(g.scales.AmplitudeSpan(), 100);
    EXPECT_EQ(g.scales.PhaseSpan(), 450);
}

TEST(LogGridTest, RecomputesSpansAndHandsBackTheCaption) {
    Grid g;
    g.scales.SetPosition(ScaleControl::AmplitudePerDiv, 4);
    g.scales.UdAmplitudePerDivClick();
    // The test never calls ComputeSpans itself, so the spans read below must be up to date once
    // Draw returns: ten divisions of 50 give 500.
    g.Draw(1, 3);
    EXPECT_EQ(g.scales.AmplitudeSpan(), 500);
    EXPECT_EQ(g.scales.PhaseShift(), 180);
    EXPECT_EQ(g.frame.caption, "Korvanel V 1.0 .... Defaults");
    EXPECT_EQ(g.frame.width, 1000);
}

}  // namespace
}  // namespace korvanel
