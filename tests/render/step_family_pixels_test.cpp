/*
 * Builds one synthetic family and draws it on both backgrounds, once through DrawStepFamily and
 * once through EveryPointFamily, the reference kept here. Both go to a RecordingCanvas first,
 * where the calls are compared, and then through RenderImage, where the buffers are compared byte
 * for byte. EveryPointFamily repeats the pen changes as well as the lines, so a change in
 * DrawStepFamily's order of calls needs the same change here.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "core/graph/extra_traces.h"
#include "core/graph/graph_geometry.h"
#include "core/graph/graph_scales.h"
#include "core/graph/phase_wrap.h"
#include "core/graph/recording_canvas.h"
#include "core/graph/step_family.h"
#include "core/graph/trace_drawing.h"
#include "render/picture_files.h"

// The family drawn as the graph draws it, against the same traces drawn the
// plain way, point by point through TracePoint: the same canvas calls and so
// the same pixels, on steep curves, phases that wrap, gaps and infinities.
namespace korvanel::render {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Index of the last sample: the loops over a trace include it, and dividing by it makes f run from
// 0 to exactly 1.
constexpr std::int32_t kLast = static_cast<std::int32_t>(kSweepPoints) - 1;

// One trace, every sample placed by TracePoint; dashes toggle every tenth
// sample, and a dashed (phase) trace lifts the pen where it wraps.
void EveryPoint(Canvas& canvas, std::int32_t shift, std::int32_t span, Color color, std::span<const double> trace,
                bool dashed) {
    canvas.SetPenColor(color);
    canvas.SetPenStyle(PenStyle::Solid);
    // The toggle at sample 0 turns this to Clear, so a dashed trace starts with a gap: samples 0
    // to 9 clear, 10 to 19 solid, and so on.
    PenStyle style = PenStyle::Solid;
    bool pen_down = false;
    for (std::int64_t i = 0; i <= kLast; ++i) {
        if (dashed && i % 10 == 0) {
            style = style == PenStyle::Solid ? PenStyle::Clear : PenStyle::Solid;
            canvas.SetPenStyle(style);
        }
        int x = 0, y = 0;
        // A sample with no place lifts the pen, so the next placed one starts with MoveTo and no
        // line bridges the gap. The dash toggle above has already run, so dashes count samples,
        // placed or not.
        if (!TracePoint(shift, span, kLast, i, trace[static_cast<std::size_t>(i)], x, y)) {
            pen_down = false;
            continue;
        }
        const auto at = static_cast<std::size_t>(i);
        // pen_down is false at sample 0, and testing it first keeps trace[at - 1] from reading
        // before the start. After a wrap the pen moves to the new point and stays down.
        if (pen_down && !(dashed && PhaseWraps(trace[at - 1], trace[at]))) {
            canvas.LineTo(x, y);
        } else {
            canvas.MoveTo(x, y);
            pen_down = true;
        }
    }
}

// DrawStepFamily's order and colours, each trace drawn point by point.
void EveryPointFamily(Canvas& canvas, const GraphScales& scales, std::span<const CurveStore> steps,
                      const ShownCurves& show, const TraceColors& colors, const ShownExtras& extras) {
    const bool white = scales.WhiteBkgd();
    // Steps run outside and slots inside, amplitude before phase, so a later step paints over an
    // earlier one.
    for (std::size_t i = 0; i < steps.size(); ++i) {
        for (std::size_t slot = 0; slot < kCurveCount; ++slot) {
            if (!show[slot]) continue;
            const Color color = StepColor(colors.slot[slot], white, i, steps.size());
            EveryPoint(canvas, scales.AmplitudeShift(), scales.AmplitudeSpan(), color, steps[i].amplitude[slot], false);
            EveryPoint(canvas, scales.PhaseShift(), scales.PhaseSpan(), color, steps[i].phase[slot], true);
        }
    }
    // A dashed trace can end on Clear, so the style is put back before the extras. These come
    // after the main curves of all steps and therefore lie on top of them.
    canvas.SetPenStyle(PenStyle::Solid);
    canvas.SetPenWidth(2);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        for (const ExtraCurveInfo& info : ExtraCurveInfos()) {
            if (!extras[static_cast<std::size_t>(info.id)] || !steps[i].extra.Available(info.id)) continue;
            const Color color = StepColor(ExtraCurveColor(info.id), white, i, steps.size());
            EveryPoint(canvas, scales.AmplitudeShift(), scales.AmplitudeSpan(), color, steps[i].extra.Amp(info.id),
                       false);
        }
    }
    canvas.SetPenWidth(1);
}

// 20 steps of a sharp resonance over a ripple, the phase running fast and
// wrapping at +-180, with a gap, a stretch beyond the scale and infinities.
std::unique_ptr<std::vector<CurveStore>> SteepFamily() {
    constexpr std::size_t kSteps = 20;
    auto steps = std::make_unique<std::vector<CurveStore>>(kSteps);
    for (std::size_t s = 0; s < kSteps; ++s) {
        CurveStore& c = (*steps)[s];
        // Curves not filled below hold NaN from end to end.
        for (auto& a : c.amplitude) a.fill(kNaN);
        for (auto& p : c.phase) p.fill(kNaN);
        const double k = static_cast<double>(s);
        for (std::size_t i = 0; i < kSweepPoints; ++i) {
            const double f = static_cast<double>(i) / static_cast<double>(kLast);
            // At most 1 / 0.002 = 500, at the centre, where 15 * log10(500) adds about 40 to the
            // level; the centre moves by 0.02 of the sweep per step.
            const double q = 1.0 / (std::fabs(f - (0.2 + 0.02 * k)) + 0.002);
            c.Amp(Curve::Spl)[i] = 40 + 15 * std::log10(q) + 25 * std::sin(40 * f + k);
            // The argument is positive, so fmod gives 0 up to 360 and the phase stays from -180 up
            // to 180. Step 0 reaches 2010 degrees and wraps 5 times, step 19 reaches 5810 and
            // wraps 16 times.
            const double turned = std::fmod(2000 * f * (1 + 0.1 * k) + 10, 360);
            c.Phase(Curve::Spl)[i] = turned - 180;
            c.extra.Amp(ExtraCurve::MaxSpl)[i] = 80 + 20 * std::sin(0.01 * static_cast<double>(i * (s + 1)));
            c.extra.Amp(ExtraCurve::GroupDelay)[i] = 30 * std::exp(-static_cast<double>(i) / 200.0);
        }
        // These overwrite computed samples, so they must follow the loop, and the sweep must have
        // more than 601 points.
        for (std::size_t i = 300; i < 310; ++i) c.Amp(Curve::Spl)[i] = kNaN;
        for (std::size_t i = 500; i < 520; ++i) c.Amp(Curve::Spl)[i] = 1e6;
        c.Amp(Curve::Spl)[600] = std::numeric_limits<double>::infinity();
        c.Phase(Curve::Spl)[601] = -std::numeric_limits<double>::infinity();
        c.extra.headroom = true;
    }
    return steps;
}

// The flushes finish pending drawing before the data is read. The strides are compared before
// memcmp, which walks both buffers with one length; whatever lies within a row's stride counts,
// not just the visible colours.
bool SamePixels(cairo_surface_t* a, cairo_surface_t* b) {
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    const int stride = cairo_image_surface_get_stride(a);
    return stride == cairo_image_surface_get_stride(b) && cairo_image_surface_get_height(a) == graph::kSurfaceHeight &&
           std::memcmp(cairo_image_surface_get_data(a), cairo_image_surface_get_data(b),
                       static_cast<std::size_t>(stride) * static_cast<std::size_t>(graph::kSurfaceHeight)) == 0;
}

TEST(StepFamilyPixels, SameCallsAndPixelsAsEveryPointPlainly) {
    const auto steps = SteepFamily();
    GraphScales scales;
    scales.ComputeSpans();
    ShownCurves show{};
    show[static_cast<std::size_t>(Curve::Spl)] = true;
    ShownExtras extras{};
    extras[static_cast<std::size_t>(ExtraCurve::MaxSpl)] = true;
    extras[static_cast<std::size_t>(ExtraCurve::GroupDelay)] = true;
    const TraceColors colors = DefaultTraceColors();
    for (bool white : {false, true}) {
        SCOPED_TRACE(white);
        // Both lambdas hold scales by reference, so the background must be switched before either
        // of them draws.
        scales.CbxWhiteBkgdClick(white);
        const std::function<void(Canvas&)> drawn = [&](Canvas& c) {
            DrawStepFamily(c, scales, *steps, show, colors, extras);
        };
        const std::function<void(Canvas&)> plain = [&](Canvas& c) {
            EveryPointFamily(c, scales, *steps, show, colors, extras);
        };
        RecordingCanvas drawn_calls, plain_calls;
        drawn(drawn_calls);
        plain(plain_calls);
        // Stops here on unequal counts, before the longer comparison of the recorded lines.
        ASSERT_EQ(drawn_calls.Calls().size(), plain_calls.Calls().size());
        EXPECT_EQ(drawn_calls.Lines(), plain_calls.Lines());
        // Two empty recordings would also be equal; this shows that the family was really drawn.
        EXPECT_GT(drawn_calls.Lines().size(), 20000u);
        const SurfacePtr a = RenderImage(graph::kSurfaceWidth, graph::kSurfaceHeight, drawn);
        const SurfacePtr b = RenderImage(graph::kSurfaceWidth, graph::kSurfaceHeight, plain);
        EXPECT_TRUE(SamePixels(a.get(), b.get()));
    }
}

}  // namespace
}  // namespace korvanel::render
