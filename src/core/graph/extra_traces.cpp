/*
 * Draws the extra curves, the legend of the limits that bind on Max SPL, and dashed lines at the
 * limits that are set. Max SPL is drawn once per binding limit, each pass in that limit's colour;
 * the other extra curves are single traces. DrawExtraCurves widens the pen for the traces and
 * leaves it solid and one pixel wide, which DrawLimitLines relies on for its width.
 * LimitLegendArea and DrawLegend share the same box computation, so the reported area is the one
 * painted.
 */
#include "core/graph/extra_traces.h"

#include <cmath>
#include <limits>
#include <string>

#include "core/graph/log_grid.h"
#include "core/graph/rounding.h"
#include "core/graph/trace_drawing.h"

namespace korvanel {

namespace {

constexpr std::int32_t kLastIndex = static_cast<std::int32_t>(kSweepPoints) - 1;
constexpr int kExtraWidth = 2;
constexpr int kLimitDash = 6;  // pixels on, then off, along a limit line

// Indexed by the value of ExtraCurve, so the order must follow that enum.
constexpr std::array<Color, kExtraCurveCount> kExtraColors{
    ColorFromRgb(0xFF6EB4),  // Max SPL where nothing limits: pink
    ColorFromRgb(0x9370DB),  // Max Input: medium purple
    ColorFromRgb(0x904020),  // group delay: sienna, apart from the first measurement's orange
};
// Indexed by the value of Limit, so the order must follow that enum; the legend walks it in the
// same order.
constexpr std::array<Color, kLimitCount> kLimitColors{
    ColorFromRgb(0xE6194B),  // Xmax: crimson
    ColorFromRgb(0x3CB44B),  // Vamp: green
    ColorFromRgb(0x9A6324),  // Iamp: brown
    ColorFromRgb(0x808000),  // Pe: olive
    ColorFromRgb(0x4682B4),  // Vline: steel blue
};

// Max SPL in pieces of one binding limit each. A piece includes the first
// point of the next one, so the pieces join into one unbroken line.
void DrawMaxSpl(Canvas& canvas, const GraphScales& scales, const ExtraCurveArrays<kSweepPoints>& extra,
                const GraphGeometry& geometry) {
    const Samples& values = extra.Amp(ExtraCurve::MaxSpl);
    // The extra last slot stands for points where nothing limits: every binding value from
    // kLimitCount up is gathered there.
    std::array<bool, kLimitCount + 1> present{};
    for (std::uint8_t b : extra.binding) present[b < kLimitCount ? b : kLimitCount] = true;
    Samples piece;
    for (std::size_t colour = 0; colour <= kLimitCount; ++colour) {
        // Spares a pass over all sweep points for a colour that would draw nothing.
        if (!present[colour]) continue;
        const auto belongs = [&](std::size_t i) {
            const std::uint8_t b = extra.binding[i];
            return (b < kLimitCount ? b : kLimitCount) == colour;
        };
        for (std::size_t i = 0; i < kSweepPoints; ++i) {
            // Points of other colours become NaN. With bindings 0, 0, 1, 1 the first pass keeps
            // points 0 to 2 and the second keeps 2 and 3, so point 2 is in both and the step
            // between 1 and 2 has the first colour.
            piece[i] = belongs(i) || (i > 0 && belongs(i - 1)) ? values[i] : std::numeric_limits<double>::quiet_NaN();
        }
        const Color c = colour < kLimitCount ? kLimitColors[colour] : kExtraColors[0];
        DispAmplitudeTrace(canvas, scales, kLastIndex, c, piece, geometry);
    }
}

// Which limits bind somewhere; none when no limit binds.
std::array<bool, kLimitCount> BindingLimits(const ExtraCurveArrays<kSweepPoints>& extra, bool& any) {
    std::array<bool, kLimitCount> present{};
    any = false;
    for (std::uint8_t b : extra.binding) {
        // Sets both flags at once; nothing turns `any` back off, so a single binding point is
        // enough for a legend.
        if (b < kLimitCount) any = present[b] = true;
    }
    return present;
}

// In pixels: distance from the plot edges, padding inside the frame, length of the colour line,
// gap between it and the name, and space before each entry.
constexpr int kMargin = 6, kPad = 4, kSwatch = 14, kGap = 4, kSpace = 10;
const std::string_view kMaxSplTitle = "Max SPL limit:";

// The framed box in the plot's lower right corner that names them.
PixelArea LimitLegendBox(Canvas& canvas, const std::array<bool, kLimitCount>& present, const GraphGeometry& geometry) {
    int width = canvas.TextWidth(kMaxSplTitle);
    for (std::size_t l = 0; l < kLimitCount; ++l) {
        // The sum of the steps DrawLegend takes in x for one entry. The two must be changed
        // together, or the text no longer fits the frame.
        if (present[l]) width += kSpace + kSwatch + kGap + canvas.TextWidth(Info(static_cast<Limit>(l)).name);
    }
    const int height = canvas.TextHeight();
    const int box_right = geometry.PlotRight() - kMargin, box_bottom = geometry.PlotBottom() - kMargin;
    // The box grows up and to the left from its fixed lower right corner; a text height of 12
    // makes it 20 pixels high.
    const int box_left = box_right - width - 2 * kPad, box_top = box_bottom - height - 2 * kPad;
    return {box_left, box_top, box_right - box_left, box_bottom - box_top};
}

// "Max SPL limit:" then, for each binding limit, a short line in its colour
// and its name.
void DrawLegend(Canvas& canvas, const ExtraCurveArrays<kSweepPoints>& extra, bool white_bkgd,
                const GraphGeometry& geometry) {
    bool any = false;
    const std::array<bool, kLimitCount> present = BindingLimits(extra, any);
    // Leaves before any pen, brush or font setting is touched.
    if (!any) return;
    const PixelArea box = LimitLegendBox(canvas, present, geometry);
    const int height = canvas.TextHeight();
    const int box_left = box.x, box_top = box.y;
    const GridColors grid = GridColorsFor(white_bkgd);
    canvas.SetPenWidth(1);
    canvas.SetPenStyle(PenStyle::Solid);
    canvas.SetPenColor(grid.pen);
    canvas.SetBrushColor(grid.brush);
    canvas.Rectangle(box_left, box_top, box.x + box.width, box.y + box.height);
    int x = box_left + kPad;
    const int y = box_top + kPad;
    canvas.SetFontColor(grid.font);
    canvas.TextOut(x, y, kMaxSplTitle);
    x += canvas.TextWidth(kMaxSplTitle);
    canvas.SetPenWidth(kExtraWidth);
    for (std::size_t l = 0; l < kLimitCount; ++l) {
        if (!present[l]) continue;
        const std::string_view name = Info(static_cast<Limit>(l)).name;
        x += kSpace;
        canvas.SetPenColor(kLimitColors[l]);
        canvas.MoveTo(x, y + height / 2);
        // LineTo covers both end pixels, so the - 1 makes the line exactly kSwatch columns long.
        canvas.LineTo(x + kSwatch - 1, y + height / 2);
        x += kSwatch + kGap;
        canvas.SetFontColor(kLimitColors[l]);
        canvas.TextOut(x, y, name);
        x += canvas.TextWidth(name);
    }
    canvas.SetPenWidth(1);
}

}  // namespace

Color ExtraCurveColor(ExtraCurve c) { return kExtraColors[static_cast<std::size_t>(c)]; }

Color LimitColor(Limit l) { return kLimitColors[static_cast<std::size_t>(l)]; }

void DrawExtraCurves(Canvas& canvas, const GraphScales& scales, const ExtraCurveArrays<kSweepPoints>& extra,
                     const ShownExtras& show, GraphGeometry geometry) {
    canvas.SetPenWidth(kExtraWidth);
    for (const ExtraCurveInfo& info : ExtraCurveInfos()) {
        const ExtraCurve c = info.id;
        // The availability test comes before Amp() is read, so a shown curve without values is
        // passed over.
        if (!show[static_cast<std::size_t>(c)] || !extra.Available(c)) continue;
        if (c == ExtraCurve::MaxSpl) {
            DrawMaxSpl(canvas, scales, extra, geometry);
        } else {
            DispAmplitudeTrace(canvas, scales, kLastIndex, ExtraCurveColor(c), extra.Amp(c), geometry);
        }
    }
    // Later drawing that sets no width of its own, such as the limit lines, would otherwise come
    // out two pixels wide.
    canvas.SetPenWidth(1);
    canvas.SetPenStyle(PenStyle::Solid);
    // Drawn after all the traces, so the filled box covers them and its text stays readable.
    if (show[static_cast<std::size_t>(ExtraCurve::MaxSpl)] && extra.headroom) {
        DrawLegend(canvas, extra, scales.WhiteBkgd(), geometry);
    }
}

PixelArea LimitLegendArea(Canvas& canvas, const ExtraCurveArrays<kSweepPoints>& extra, const ShownExtras& show,
                          GraphGeometry geometry) {
    // The same two conditions under which DrawExtraCurves draws the legend; they have to stay in
    // step, or the area would name a box that is not there.
    if (!show[static_cast<std::size_t>(ExtraCurve::MaxSpl)] || !extra.headroom) return {};
    bool any = false;
    const std::array<bool, kLimitCount> present = BindingLimits(extra, any);
    return any ? LimitLegendBox(canvas, present, geometry) : PixelArea{};
}

// Names the curve a limit is drawn against and converts the limit to that curve's graph scale: an
// Xmax of 0.5 becomes 5, while a Vamp keeps its value. On false, both outputs are left as they
// were.
bool LimitLine(Limit l, double value, Curve& curve, double& graph_value) {
    switch (l) {
        case Limit::Xmax: curve = Curve::SpeakerX; graph_value = 10.0 * value; return true;
        case Limit::Vamp: curve = Curve::AmpV; graph_value = value; return true;
        case Limit::Iamp: curve = Curve::AmpI; graph_value = 10.0 * value; return true;
        // These two have no curve to be drawn against here, so they get no line.
        case Limit::Pe:
        case Limit::Vline: break;
    }
    return false;
}

void DrawLimitLines(Canvas& canvas, const GraphScales& scales, const ExtraCurveArrays<kSweepPoints>& extra,
                    const ShownCurves& show, const TraceColors& colors, GraphGeometry geometry) {
    const int left = geometry.PlotLeft(), right = geometry.PlotRight();
    const int height = geometry.PlotHeight();
    for (const LimitInfo& info : LimitInfos()) {
        Curve curve;
        double value = 0.0;
        // The order matters: a limit that is not set is never converted, and `curve` has a value
        // only once LimitLine has returned true.
        if (!extra.limits.IsSet(info.id) || !LimitLine(info.id, extra.limits[info.id], curve, value)) continue;
        if (!show[static_cast<std::size_t>(curve)]) continue;
        // The height above the plot's bottom in pixels: a shift of 20, a span of 100 and a value
        // of 30 on a plot 300 pixels high give 150, half-way up.
        const double scaled = (scales.AmplitudeShift() + value) / scales.AmplitudeSpan() * height;
        // Written as a negated range test so that a NaN is skipped too, before it reaches the
        // rounding to a pixel.
        if (!(scaled >= 0.0 && scaled <= height)) continue;  // off the scale: no line
        const int y = geometry.PlotBottom() - RoundClamped(scaled, 0, height);
        canvas.SetPenColor(colors.Of(curve));
        canvas.SetPenStyle(PenStyle::Solid);
        // Six pixels on and six off: from a left edge at 50 the dashes cover 50 to 55, then 62 to
        // 67. The last one is cut at the plot's right edge.
        for (int x = left; x <= right; x += 2 * kLimitDash) {
            canvas.MoveTo(x, y);
            canvas.LineTo(std::min(x + kLimitDash - 1, right), y);
        }
    }
}

}  // namespace korvanel
