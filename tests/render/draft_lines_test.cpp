#include <gtest/gtest.h>

#include <cairo-svg.h>
#include <cairo.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/graph/graph_geometry.h"
#include "core/graph/graph_scales.h"
#include "core/graph/step_family.h"
#include "pixels.h"
#include "render/picture_files.h"

// Draft lines written straight into an image: the same end pixels and the
// same straight runs as the exact lines, a family within a pixel of its
// exact drawing, safe far off the surface, and the exact drawing wherever
// the quick way does not apply.
namespace korvanel::render {
namespace {

using test::PixelRgb;
using Pixels = std::vector<std::pair<int, int>>;
using DrawFn = std::function<void(Canvas&)>;

constexpr CairoCanvasOptions kQuick{.quick_draft_lines = true};
constexpr std::uint32_t kRgb = 0x2080F0;  // channels told apart
constexpr Color kPen = ColorFromRgb(kRgb);

// `draw` with draft lines on, on a black picture.
SurfacePtr Drafted(int w, int h, const DrawFn& draw, CairoCanvasOptions options) {
    return RenderImage(
        w, h,
        [&](Canvas& c) {
            c.SetDraftLines(true);
            draw(c);
            c.SetDraftLines(false);
        },
        options);
}

Pixels LitOf(cairo_surface_t* img) {
    Pixels lit;
    for (int y = 0; y < cairo_image_surface_get_height(img); ++y) {
        for (int x = 0; x < cairo_image_surface_get_width(img); ++x) {
            if (PixelRgb(img, x, y) != 0) lit.emplace_back(x, y);
        }
    }
    return lit;
}

DrawFn Segment(int x0, int y0, int x1, int y1) {
    return [=](Canvas& c) {
        c.SetPenColor(kPen);
        c.MoveTo(x0, y0);
        c.LineTo(x1, y1);
    };
}

// Horizontal, vertical and 45-degree lines either way: the pixels Cairo
// lights, in the pen colour, and nothing else.
TEST(DraftLinePixels, StraightRunsLightTheExactPixels) {
    constexpr int kW = 40, kH = 30;
    const int table[][4] = {{5, 10, 30, 10}, {30, 12, 5, 12},  {7, 3, 7, 25},   {9, 25, 9, 3},  {2, 2, 22, 22},
                            {22, 24, 2, 4},  {30, 2, 10, 22},  {10, 27, 35, 2}};
    for (const auto& s : table) {
        SCOPED_TRACE(testing::Message() << s[0] << "," << s[1] << " " << s[2] << "," << s[3]);
        const SurfacePtr quick = Drafted(kW, kH, Segment(s[0], s[1], s[2], s[3]), kQuick);
        const SurfacePtr exact = Drafted(kW, kH, Segment(s[0], s[1], s[2], s[3]), {});
        const Pixels lit = LitOf(quick.get());
        EXPECT_EQ(lit, LitOf(exact.get()));
        EXPECT_EQ(static_cast<int>(lit.size()), std::max(std::abs(s[2] - s[0]), std::abs(s[3] - s[1])) + 1);
        for (const auto& [x, y] : lit) ASSERT_EQ(PixelRgb(quick.get(), x, y), kRgb) << x << "," << y;
    }
}

// Every slope up to 7 pixels either way: both end pixels, one pixel per step
// along the longer axis, each within half a pixel of the ideal line.
TEST(DraftLinePixels, EverySegmentCoversItsEndsAlongTheLine) {
    constexpr int kW = 21, kH = 21, kAt = 10;
    for (int dx = -7; dx <= 7; ++dx) {
        for (int dy = -7; dy <= 7; ++dy) {
            SCOPED_TRACE(testing::Message() << dx << "," << dy);
            const SurfacePtr img = Drafted(kW, kH, Segment(kAt, kAt, kAt + dx, kAt + dy), kQuick);
            const Pixels lit = LitOf(img.get());
            const int adx = std::abs(dx), ady = std::abs(dy);
            EXPECT_EQ(static_cast<int>(lit.size()), std::max(adx, ady) + 1);
            EXPECT_EQ(PixelRgb(img.get(), kAt, kAt), kRgb);
            EXPECT_EQ(PixelRgb(img.get(), kAt + dx, kAt + dy), kRgb);
            for (const auto& [x, y] : lit) {
                // Off the line by the minor axis, times twice the major length.
                const int u = x - kAt, v = y - kAt;
                const int off = adx >= ady ? 2 * (v * dx - dy * u) : 2 * (u * dy - dx * v);
                EXPECT_LE(std::abs(off), std::max(adx, ady))
                    << x << "," << y;
            }
        }
    }
}

// A trace with sharp turns keeps all its vertices lit.
TEST(DraftLinePixels, EveryVertexOfATraceIsLit) {
    constexpr int kW = 60, kH = 40;
    Pixels vertices;
    for (int i = 0; i < 50; ++i) vertices.emplace_back(5 + i, (i * 37 + (i % 3) * 11) % kH);
    const SurfacePtr img = Drafted(
        kW, kH,
        [&](Canvas& c) {
            c.SetPenColor(kPen);
            c.MoveTo(vertices[0].first, vertices[0].second);
            for (const auto& [x, y] : vertices) c.LineTo(x, y);
        },
        kQuick);
    for (const auto& [x, y] : vertices) EXPECT_EQ(PixelRgb(img.get(), x, y), kRgb) << x << "," << y;
}

// 20 steps of a rising response with a resonance that moves, the phase
// running fast and wrapping at +-180: steep stretches, sharp turns and
// traces crossing each other.
std::unique_ptr<std::vector<CurveStore>> Family() {
    constexpr std::size_t kSteps = 20;
    auto steps = std::make_unique<std::vector<CurveStore>>(kSteps);
    for (std::size_t s = 0; s < kSteps; ++s) {
        CurveStore& c = (*steps)[s];
        const double k = static_cast<double>(s);
        for (std::size_t i = 0; i < kSweepPoints; ++i) {
            const double f = static_cast<double>(i) / static_cast<double>(kSweepPoints - 1);
            c.Amp(Curve::Spl)[i] = 60 + 25 * std::tanh(8 * (f - 0.2 - 0.02 * k)) +
                                   12 / (40 * std::fabs(f - 0.3 - 0.01 * k) + 1) + 4 * std::sin(60 * f);
            c.Phase(Curve::Spl)[i] = std::fmod(900 * f * (1 + 0.05 * k), 360) - 180;
        }
    }
    return steps;
}

DrawFn FamilyDrawing(const std::vector<CurveStore>& steps, bool white) {
    return [&steps, white](Canvas& c) {
        GraphScales scales;
        scales.ComputeSpans();
        scales.CbxWhiteBkgdClick(white);
        ShownCurves show{};
        show[static_cast<std::size_t>(Curve::Spl)] = true;
        if (white) {
            c.SetBrushColor(kWhite);
            c.SetPenStyle(PenStyle::Clear);
            c.Rectangle(0, 0, graph::kSurfaceWidth, graph::kSurfaceHeight);
        }
        DrawStepFamily(c, scales, steps, show, DefaultTraceColors());
    };
}

// The pixels of `a` in a trace colour that have no pixel of that colour in `b`
// within one pixel, any direction.
int Strays(cairo_surface_t* a, cairo_surface_t* b, std::uint32_t background) {
    const int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a);
    int strays = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = PixelRgb(a, x, y);
            if (p == background) continue;
            bool near = false;
            for (int v = std::max(0, y - 1); v <= std::min(h - 1, y + 1) && !near; ++v) {
                for (int u = std::max(0, x - 1); u <= std::min(w - 1, x + 1) && !near; ++u) near = PixelRgb(b, u, v) == p;
            }
            strays += near ? 0 : 1;
        }
    }
    return strays;
}

// Each step's traces drawn quickly lie within a pixel of their exact drawing,
// either way round; the whole family, where later steps cover earlier ones,
// differs from its exact drawing in few pixels.
TEST(DraftLinePixels, FamilyStaysWithinAPixelOfTheExactDrawing) {
    const auto steps = Family();
    constexpr int kW = graph::kSurfaceWidth, kH = graph::kSurfaceHeight;
    for (std::size_t i = 0; i < steps->size(); i += 3) {
        SCOPED_TRACE(i);
        const std::vector<CurveStore> one(steps->begin() + static_cast<std::ptrdiff_t>(i),
                                          steps->begin() + static_cast<std::ptrdiff_t>(i) + 1);
        const SurfacePtr quick = RenderImage(kW, kH, FamilyDrawing(one, false), kQuick);
        const SurfacePtr exact = RenderImage(kW, kH, FamilyDrawing(one, false));
        EXPECT_GT(LitOf(exact.get()).size(), 1000u);
        EXPECT_EQ(Strays(quick.get(), exact.get(), 0), 0);
        EXPECT_EQ(Strays(exact.get(), quick.get(), 0), 0);
    }
    for (bool white : {false, true}) {
        SCOPED_TRACE(white);
        const std::uint32_t background = white ? 0xFFFFFF : 0;
        const DrawFn draw = FamilyDrawing(*steps, white);
        const SurfacePtr quick = RenderImage(kW, kH, draw, kQuick);
        const SurfacePtr exact = RenderImage(kW, kH, draw);
        int lit = 0, differing = 0;
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                const std::uint32_t q = PixelRgb(quick.get(), x, y), e = PixelRgb(exact.get(), x, y);
                lit += q != background || e != background ? 1 : 0;
                differing += q != e ? 1 : 0;
            }
        }
        EXPECT_GT(lit, 20000);
        EXPECT_GT(differing, 0);  // the quick way was taken
        EXPECT_LT(differing, lit / 5);
    }
}

// `draw` with draft lines on, through a canvas on a context set up by `setup`.
SurfacePtr OnContext(int w, int h, CairoCanvasOptions options, const std::function<void(cairo_t*)>& setup,
                     const DrawFn& draw) {
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h));
    cairo_t* cr = cairo_create(surface.get());
    setup(cr);
    {
        CairoCanvas canvas(cr, options);
        canvas.SetDraftLines(true);
        draw(canvas);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface.get());
    return surface;
}

bool SameImage(cairo_surface_t* a, cairo_surface_t* b) {
    for (int y = 0; y < cairo_image_surface_get_height(a); ++y) {
        for (int x = 0; x < cairo_image_surface_get_width(a); ++x) {
            if (PixelRgb(a, x, y) != PixelRgb(b, x, y)) return false;
        }
    }
    return true;
}

cairo_status_t Collect(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// The file with the numbers Cairo gives each surface it makes left out.
std::string WithoutSurfaceIds(std::string svg) {
    for (std::size_t at = svg.find("surface"); at != std::string::npos; at = svg.find("surface", at + 7)) {
        std::size_t end = at + 7;
        while (end < svg.size() && svg[end] >= '0' && svg[end] <= '9') ++end;
        svg.erase(at + 7, end - at - 7);
    }
    return svg;
}

// Scaled or half-pixel drawing, a clip of two rectangles, anti-aliased lines
// and an SVG file all keep the exact lines, the flag on or not.
TEST(DraftLinePixels, ExactWhereTheQuickWayDoesNotApply) {
    const auto steps = Family();
    const DrawFn draw = FamilyDrawing(*steps, false);
    constexpr int kW = graph::kSurfaceWidth, kH = graph::kSurfaceHeight;
    const struct {
        const char* name;
        CairoCanvasOptions without;
        std::function<void(cairo_t*)> setup;
    } table[] = {
        {"scaled", {}, [](cairo_t* cr) { cairo_scale(cr, 0.5, 0.5); }},
        {"half-pixel", {}, [](cairo_t* cr) { cairo_translate(cr, 0.5, 0); }},
        {"two clip rectangles", {},
         [](cairo_t* cr) {
             cairo_rectangle(cr, 0, 0, 300, 200);
             cairo_rectangle(cr, 400, 100, 300, 300);
             cairo_clip(cr);
         }},
        {"anti-aliased", {.antialias_lines = true}, [](cairo_t*) {}},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.name);
        CairoCanvasOptions with = c.without;
        with.quick_draft_lines = true;
        const SurfacePtr quick = OnContext(kW, kH, with, c.setup, draw);
        const SurfacePtr exact = OnContext(kW, kH, c.without, c.setup, draw);
        EXPECT_TRUE(SameImage(quick.get(), exact.get()));
        EXPECT_FALSE(LitOf(quick.get()).empty());
    }
    std::string svg[2];
    for (int quick = 0; quick < 2; ++quick) {
        cairo_surface_t* surface = cairo_svg_surface_create_for_stream(Collect, &svg[quick], kW, kH);
        cairo_t* cr = cairo_create(surface);
        {
            CairoCanvas canvas(cr, quick != 0 ? kQuick : CairoCanvasOptions{});
            draw(canvas);
        }
        cairo_destroy(cr);
        cairo_surface_finish(surface);
        cairo_surface_destroy(surface);
    }
    EXPECT_GT(svg[0].size(), 10000u);
    EXPECT_EQ(WithoutSurfaceIds(svg[0]), WithoutSurfaceIds(svg[1]));
}

// At a whole-pixel shift, within one clip rectangle, straight runs still
// light exactly Cairo's pixels, and none beyond the clip.
TEST(DraftLinePixels, ShiftAndClipRectangleAreKept) {
    constexpr int kW = 40, kH = 30;
    const auto setup = [](cairo_t* cr) {
        cairo_translate(cr, 3, 4);
        cairo_rectangle(cr, 5, 5, 20, 10);
        cairo_clip(cr);
    };
    // Runs that cross the clip's edges but not each other: where pieces of
    // one path cross, Cairo lights pixels of its own.
    const DrawFn draw = [](Canvas& c) {
        c.SetPenColor(kPen);
        c.MoveTo(-20, 6);
        c.LineTo(20, 6);
        c.MoveTo(23, -20);
        c.LineTo(23, 50);
        c.MoveTo(2, 9);
        c.LineTo(17, 24);
    };
    const SurfacePtr quick = OnContext(kW, kH, kQuick, setup, draw);
    const SurfacePtr exact = OnContext(kW, kH, {}, setup, draw);
    const Pixels lit = LitOf(quick.get());
    EXPECT_EQ(lit, LitOf(exact.get()));
    EXPECT_EQ(lit.size(), 16u + 10u + 3u);
    for (const auto& [x, y] : lit) EXPECT_TRUE(x >= 8 && x < 28 && y >= 9 && y < 19) << x << "," << y;
}

// Lines running off the surface, out to the ends of int, write only on it:
// the guard pixels around the image stay as they were, and what lies on it
// is the part of each line that crosses it.
TEST(DraftLinePixels, LinesFarOffTheSurfaceWriteOnlyOnIt) {
    constexpr int kW = 30, kH = 20, kGuard = 8, kStride = kW + 2 * kGuard;
    constexpr std::uint32_t kSentinel = 0xA5A5A5A5u;
    std::vector<std::uint32_t> buffer(static_cast<std::size_t>(kStride * (kH + 2 * kGuard)), kSentinel);
    const auto at = [&](int x, int y) -> std::uint32_t& {
        return buffer[static_cast<std::size_t>((y + kGuard) * kStride + x + kGuard)];
    };
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) at(x, y) = 0;
    }
    cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(&at(0, 0)),
                                                                   CAIRO_FORMAT_RGB24, kW, kH, kStride * 4);
    cairo_t* cr = cairo_create(surface);
    {
        CairoCanvas canvas(cr, kQuick);
        canvas.SetDraftLines(true);
        canvas.SetPenColor(kPen);
        const int lines[][4] = {
            {INT_MIN, 5, INT_MAX, 5},        {7, INT_MAX, 7, INT_MIN},        {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
            {-5, -100, INT_MAX, -1},         {INT_MIN, kH, INT_MAX, INT_MAX}, {kW, INT_MIN, INT_MAX, INT_MAX},
            {INT_MAX, INT_MIN, INT_MIN, -1}, {-1, INT_MAX, -1, INT_MIN},
        };
        for (const auto& l : lines) {
            canvas.MoveTo(l[0], l[1]);
            canvas.LineTo(l[2], l[3]);
        }
        canvas.Flush();
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                const bool on = y == 5 || x == 7 || x == y;
                EXPECT_EQ(at(x, y), on ? 0xFF000000u | kRgb : 0u) << x << "," << y;
            }
        }
        // Fans from inside and across the corners to far away.
        for (int k = 0; k < 64; ++k) {
            const double turn = 6.283185307179586 * k / 64;
            const int fx = static_cast<int>(2e9 * std::cos(turn)), fy = static_cast<int>(2e9 * std::sin(turn));
            for (const auto& [x, y] : Pixels{{15, 10}, {0, 0}, {kW - 1, kH - 1}, {-3, kH + 2}, {kW + 1, -1}}) {
                canvas.MoveTo(x, y);
                canvas.LineTo(fx, fy);
                canvas.MoveTo(fx, fy);
                canvas.LineTo(x, y);
                canvas.MoveTo(-fy, fx);
                canvas.LineTo(fx, fy);
            }
        }
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    for (int y = -kGuard; y < kH + kGuard; ++y) {
        for (int x = -kGuard; x < kW + kGuard; ++x) {
            if (x < 0 || x >= kW || y < 0 || y >= kH) {
                ASSERT_EQ(at(x, y), kSentinel) << x << "," << y;
            }
        }
    }
}

}  // namespace
}  // namespace korvanel::render
