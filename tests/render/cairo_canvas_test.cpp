#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "pixels.h"
#include "render/picture_files.h"

namespace korvanel::render {
namespace {

using test::PixelRgb;

constexpr int kW = 40, kH = 30;
constexpr Color kRed = ColorFromRgb(0xFF0000);
constexpr Color kGreen = ColorFromRgb(0x00FF00);

// A black picture with `draw` on top, with sloped lines anti-aliased or not.
SurfacePtr Draw(const std::function<void(Canvas&)>& draw, bool antialias = false) {
    return RenderImage(
        kW, kH,
        [&](Canvas& c) {
            c.SetBrushColor(kBlack);
            c.SetPenStyle(PenStyle::Clear);
            c.Rectangle(0, 0, kW, kH);
            c.SetPenStyle(PenStyle::Solid);
            draw(c);
        },
        {.antialias_lines = antialias});
}

// Every pixel that is not background, as (x, y).
std::vector<std::pair<int, int>> Lit(cairo_surface_t* img) {
    std::vector<std::pair<int, int>> lit;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            if (PixelRgb(img, x, y) != 0) lit.emplace_back(x, y);
        }
    }
    return lit;
}

// A shade blends over what is drawn: the background and a line under it both
// show through, in proportion; outside the polygon nothing changes, and the
// pen keeps its colour and place for the next line.
TEST(CairoCanvasTest, ShadedAreaIsTranslucentOverWhatIsDrawn) {
    const SurfacePtr img = Draw([](Canvas& c) {
        c.SetPenColor(kGreen);
        c.MoveTo(0, 15);
        c.LineTo(kW - 1, 15);
        c.MoveTo(2, 2);
        const CanvasPoint square[] = {{10, 10}, {20, 10}, {20, 20}, {10, 20}};
        c.ShadeArea(square, kRed, 0.5);
        c.LineTo(2, 5);
    });
    const std::uint32_t half_red = PixelRgb(img.get(), 15, 12);
    EXPECT_NEAR(static_cast<int>(half_red >> 16), 128, 1);
    EXPECT_EQ(half_red & 0xFFFFu, 0u);
    const std::uint32_t over_line = PixelRgb(img.get(), 15, 15);
    EXPECT_NEAR(static_cast<int>(over_line >> 16), 128, 1);
    EXPECT_NEAR(static_cast<int>((over_line >> 8) & 0xFF), 128, 1);
    EXPECT_EQ(PixelRgb(img.get(), 25, 12), 0u);
    EXPECT_EQ(PixelRgb(img.get(), 25, 15), 0x00FF00u);
    EXPECT_EQ(PixelRgb(img.get(), 2, 4), 0x00FF00u);  // the line after the shade
}

TEST(CairoCanvasTest, StraightLinesCoverExactlyTheirPixelsInFullColour) {
    for (bool antialias : {false, true}) {
        const SurfacePtr img = Draw(
            [](Canvas& c) {
                c.SetPenColor(kRed);
                c.MoveTo(5, 10);
                c.LineTo(20, 10);
                c.MoveTo(30, 3);
                c.LineTo(30, 25);
            },
            antialias);
        std::vector<std::pair<int, int>> expected;
        for (int x = 5; x <= 20; ++x) expected.emplace_back(x, 10);
        for (int y = 3; y <= 25; ++y) expected.emplace_back(30, y);
        std::sort(expected.begin(), expected.end(), [](auto a, auto b) { return std::pair(a.second, a.first) < std::pair(b.second, b.first); });
        EXPECT_EQ(Lit(img.get()), expected) << antialias;
        for (const auto& [x, y] : expected) ASSERT_EQ(PixelRgb(img.get(), x, y), 0xFF0000u) << x << "," << y;
    }
}

// A 2-pixel pen covers the 2 x 2 square below and right of every pixel of
// the 1-pixel line; rectangle outlines keep one pixel, and width 1 comes back.
TEST(CairoCanvasTest, WidePenCoversExactlyItsSquaresAndLeavesOutlinesThin) {
    const SurfacePtr img = Draw([](Canvas& c) {
        c.SetPenColor(kRed);
        c.SetPenWidth(2);
        c.MoveTo(5, 10);
        c.LineTo(20, 10);
        c.LineTo(20, 25);
        c.SetBrushColor(kBlack);
        c.SetPenColor(kGreen);
        c.Rectangle(25, 2, 30, 6);  // outline pixels 25..29, 2..5
        c.SetPenWidth(1);
        c.SetPenColor(kWhite);
        c.MoveTo(33, 2);
        c.LineTo(33, 8);
    });
    std::vector<std::pair<int, int>> expected;
    for (int y = 2; y <= 5; ++y) {
        for (int x = 25; x <= 29; ++x) {
            if (y == 2 || y == 5 || x == 25 || x == 29) expected.emplace_back(x, y);
        }
    }
    for (int y = 2; y <= 8; ++y) expected.emplace_back(33, y);
    for (int x = 5; x <= 21; ++x) expected.emplace_back(x, 10), expected.emplace_back(x, 11);
    for (int y = 12; y <= 26; ++y) expected.emplace_back(20, y), expected.emplace_back(21, y);
    std::sort(expected.begin(), expected.end(),
              [](auto a, auto b) { return std::pair(a.second, a.first) < std::pair(b.second, b.first); });
    EXPECT_EQ(Lit(img.get()), expected);
    EXPECT_EQ(PixelRgb(img.get(), 21, 11), 0xFF0000u);
    EXPECT_EQ(PixelRgb(img.get(), 27, 3), 0u);
}

TEST(CairoCanvasTest, RectangleFillsAndOutlinesItsOwnPixels) {
    const SurfacePtr img = Draw([](Canvas& c) {
        c.SetBrushColor(kGreen);
        c.SetPenColor(kWhite);
        c.Rectangle(2, 3, 12, 9);  // pixels 2..11, 3..8
        c.SetPenStyle(PenStyle::Clear);
        c.Rectangle(20, 3, 24, 9);
    });
    for (int x = 2; x <= 11; ++x) {
        EXPECT_EQ(PixelRgb(img.get(), x, 3), 0xFFFFFFu) << x;
        EXPECT_EQ(PixelRgb(img.get(), x, 8), 0xFFFFFFu) << x;
    }
    for (int y = 3; y <= 8; ++y) {
        EXPECT_EQ(PixelRgb(img.get(), 2, y), 0xFFFFFFu) << y;
        EXPECT_EQ(PixelRgb(img.get(), 11, y), 0xFFFFFFu) << y;
    }
    EXPECT_EQ(PixelRgb(img.get(), 5, 5), 0x00FF00u);
    EXPECT_EQ(PixelRgb(img.get(), 12, 5), 0u);
    EXPECT_EQ(PixelRgb(img.get(), 5, 9), 0u);
    EXPECT_EQ(PixelRgb(img.get(), 20, 3), 0x00FF00u);  // no outline with a clear pen
    EXPECT_EQ(PixelRgb(img.get(), 23, 8), 0x00FF00u);
    EXPECT_EQ(PixelRgb(img.get(), 24, 5), 0u);
}

TEST(CairoCanvasTest, ClearPenMovesWithoutDrawing) {
    const SurfacePtr img = Draw([](Canvas& c) {
        c.SetPenColor(kRed);
        c.MoveTo(0, 5);
        c.SetPenStyle(PenStyle::Clear);
        c.LineTo(10, 5);
        c.SetPenStyle(PenStyle::Solid);
        c.LineTo(10, 15);
    });
    std::vector<std::pair<int, int>> expected;
    for (int y = 5; y <= 15; ++y) expected.emplace_back(10, y);
    EXPECT_EQ(Lit(img.get()), expected);
}

// Vertices of a trace stay on their pixels; runs that go on straight or turn
// back are drawn as far as they reach; each segment keeps its pen colour.
TEST(CairoCanvasTest, PolylineVerticesRunsAndColours) {
    const std::vector<std::pair<int, int>> vertices{{2, 2}, {12, 7}, {20, 2}, {30, 20}, {35, 20}};
    const SurfacePtr img = Draw([&](Canvas& c) {
        c.SetPenColor(kRed);
        c.MoveTo(vertices[0].first, vertices[0].second);
        for (std::size_t i = 1; i < vertices.size(); ++i) c.LineTo(vertices[i].first, vertices[i].second);
        // Straight on in steps, then back over part of it.
        c.MoveTo(2, 26);
        for (int x = 4; x <= 30; x += 2) c.LineTo(x, 26);
        c.LineTo(20, 26);
        c.SetPenColor(kGreen);
        c.LineTo(20, 28);
    });
    for (const auto& [x, y] : vertices) EXPECT_EQ(PixelRgb(img.get(), x, y), 0xFF0000u) << x << "," << y;
    for (int x = 2; x <= 30; ++x) EXPECT_EQ(PixelRgb(img.get(), x, 26), x == 20 ? 0x00FF00u : 0xFF0000u) << x;
    EXPECT_EQ(PixelRgb(img.get(), 31, 26), 0u);
    EXPECT_EQ(PixelRgb(img.get(), 20, 28), 0x00FF00u);
    // Without anti-aliasing a sloped line has no shades: pen colour or nothing.
    for (const auto& [x, y] : Lit(img.get())) {
        const std::uint32_t p = PixelRgb(img.get(), x, y);
        EXPECT_TRUE(p == 0xFF0000u || p == 0x00FF00u) << x << "," << y;
    }
}

// Every turn a trace can take between two short segments, straight back
// included, keeps the pixels of all three points lit.
TEST(CairoCanvasTest, EveryTurnKeepsItsPointsLit) {
    for (int dx1 = -2; dx1 <= 2; ++dx1) {
        for (int dy1 = -2; dy1 <= 2; ++dy1) {
            for (int dx2 = -2; dx2 <= 2; ++dx2) {
                for (int dy2 = -2; dy2 <= 2; ++dy2) {
                    if ((dx1 == 0 && dy1 == 0) || (dx2 == 0 && dy2 == 0)) continue;
                    const int x1 = 20 + dx1, y1 = 15 + dy1, x2 = x1 + dx2, y2 = y1 + dy2;
                    const SurfacePtr img = Draw([&](Canvas& c) {
                        c.SetPenColor(kRed);
                        c.MoveTo(20, 15);
                        c.LineTo(x1, y1);
                        c.LineTo(x2, y2);
                    });
                    EXPECT_EQ(PixelRgb(img.get(), 20, 15), 0xFF0000u) << dx1 << dy1 << dx2 << dy2;
                    EXPECT_EQ(PixelRgb(img.get(), x1, y1), 0xFF0000u) << dx1 << dy1 << dx2 << dy2;
                    EXPECT_EQ(PixelRgb(img.get(), x2, y2), 0xFF0000u) << dx1 << dy1 << dx2 << dy2;
                }
            }
        }
    }
}

TEST(CairoCanvasTest, TextHangsFromItsTopLeftCornerInTheFontColour) {
    const SurfacePtr img = Draw([](Canvas& c) {
        c.SetFontColor(kWhite);
        c.TextOut(6, 8, "180");
    });
    const auto lit = Lit(img.get());
    ASSERT_FALSE(lit.empty());
    int top = kH, bottom = 0, left = kW, right = 0;
    for (const auto& [x, y] : lit) {
        EXPECT_EQ(PixelRgb(img.get(), x, y), 0xFFFFFFu);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        left = std::min(left, x);
        right = std::max(right, x);
    }
    // Digits of an 11-pixel face: about 8 pixels tall, under the ascent.
    EXPECT_GE(top, 8);
    EXPECT_LE(top, 11);
    EXPECT_GE(bottom - top, 6);
    EXPECT_LE(bottom, 8 + 11);
    EXPECT_GE(left, 6);
    EXPECT_LE(left, 8);
    EXPECT_GE(right - left, 12);  // three digits
}

// A box sized by TextWidth and TextHeight holds all of the text's ink, and
// is not much wider than it.
TEST(CairoCanvasTest, MeasuredTextFitsItsInk) {
    constexpr int kBoxW = 300, kBoxH = 40, kAt = 4;
    for (const char* text : {"180", "Wg|", "Z Spkr in Air: 7.123 Ohm, -45.5\xC2\xB0"}) {
        int width = 0, height = 0, empty_width = -1;
        const SurfacePtr img = RenderImage(kBoxW, kBoxH, [&](Canvas& c) {
            c.SetBrushColor(kBlack);
            c.SetPenStyle(PenStyle::Clear);
            c.Rectangle(0, 0, kBoxW, kBoxH);
            c.SetFontColor(kWhite);
            c.TextOut(kAt, kAt, text);
            width = c.TextWidth(text);
            height = c.TextHeight();
            empty_width = c.TextWidth("");
        });
        EXPECT_EQ(empty_width, 0);
        EXPECT_GE(height, 11) << text;
        EXPECT_LE(height, 18) << text;
        int right = 0;
        for (int y = 0; y < kBoxH; ++y) {
            for (int x = 0; x < kBoxW; ++x) {
                if (PixelRgb(img.get(), x, y) == 0) continue;
                EXPECT_TRUE(x >= kAt && x < kAt + width && y >= kAt && y < kAt + height) << text << " " << x << "," << y;
                right = std::max(right, x);
            }
        }
        EXPECT_GE(right, kAt + width - 4) << text;
    }
}

}  // namespace
}  // namespace korvanel::render
