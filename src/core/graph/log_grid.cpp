/*
 * Clears the surface and draws the grid that the traces are later laid over: vertical lines at 1
 * to 10 times each decade's start, horizontal lines per division, and their labels. DrawLogGrid
 * first has the scales recompute their spans, then sets the colours, fills the background and
 * calls the two grid helpers. Both helpers divide by their count, so they rely on its checks for
 * at least one decade and one division.
 */
#include "core/graph/log_grid.h"

#include "core/graph/rounding.h"
#include "core/model/math_helpers.h"
#include "core/text/number_text.h"

namespace korvanel {

namespace {

using namespace graph;

// Frequency labels sit under the decade lines and at 2, 4, 6 and 8.
bool HasLabel(int m) { return m == 1 || m == 2 || m == 4 || m == 6 || m == 8 || m == 10; }

// With a start of 10 Hz, decade 1 and m 2 give 10 * 2 * 10 = 200.
std::int64_t LabelFrequency(int decade, int m, std::int32_t start_freq) {
    const double v = RoundHalfEven(PowerOfTen(decade) * m * start_freq);
    // Only absurd decade counts get near these; they must not overflow.
    constexpr double kLimit = 9.0e18;
    // Written as a negated test so that NaN ends here too, since casting it or an out-of-range
    // value to an integer is undefined.
    if (!(v < kLimit)) return static_cast<std::int64_t>(kLimit);
    if (!(v > -kLimit)) return -static_cast<std::int64_t>(kLimit);
    return static_cast<std::int64_t>(v);
}

void DrawFrequencyGrid(Canvas& canvas, std::int32_t start_freq, std::int32_t decades, const GraphGeometry& g) {
    const int width = g.PlotWidth();
    // The pass with d equal to decades supplies the line at the right edge. On a plot 900 wide
    // with 3 decades, d 1 and m 2 give 90.3 + 300, so column 390.
    for (int d = 0; d <= decades; ++d) {
        for (int m = 1; m <= 10; ++m) {
            // Lines past the surface (m >= 2 of the last pass) are clipped.
            const double offset = Log10(m) * width / decades + (static_cast<double>(width) * d) / decades;
            const int x = g.PlotLeft() + RoundClamped(offset, 0, 1 << 20);
            canvas.MoveTo(x, g.PlotTop());
            canvas.LineTo(x, g.PlotBottom());
            if (HasLabel(m)) {
                canvas.TextOut(x + kFreqLabelDx, g.FreqLabelY(), FormatInt(LabelFrequency(d, m, start_freq), 2));
            }
        }
    }
}

// k counts up from the bottom edge, and both scales share the same lines.
void DrawValueGrid(Canvas& canvas, const GraphScales& s, const GraphGeometry& g) {
    const std::int32_t n = s.NDivs();
    for (std::int32_t k = 0; k <= n; ++k) {
        // Truncated, unlike the frequency lines.
        const int h = static_cast<int>(g.PlotHeight() * k / n);
        const int y = g.PlotBottom() - h;
        canvas.MoveTo(g.PlotLeft(), y);
        canvas.LineTo(g.PlotRight(), y);
        // The offset is the number of divisions below zero: with offset 2 and 10 per division, the
        // bottom line reads -20 and the third reads 0.
        canvas.TextOut(kAmplitudeLabelX, y + kValueLabelDy, FormatInt((k - s.AmplitudeOffset()) * s.AmplitudePerDiv(), 2));
        canvas.TextOut(g.PhaseLabelX(), y + kValueLabelDy, FormatInt((k - s.PhaseOffset()) * s.PhasePerDiv(), 2));
    }
}

}  // namespace

GridColors GridColorsFor(bool white_bkgd) {
    if (white_bkgd) return {kWhite, kBlack, kBlack};
    return {kBlack, kWhite, kWhite};
}

GraphWindowFrame DrawLogGrid(Canvas& canvas, GraphScales& scales, std::int32_t start_freq, std::int32_t decades,
                             std::string_view window_title, GraphGeometry geometry) {
    scales.ComputeSpans();
    const GridColors colors = GridColorsFor(scales.WhiteBkgd());
    canvas.SetBrushColor(colors.brush);
    canvas.SetPenColor(colors.pen);
    canvas.SetFontColor(colors.font);
    canvas.SetPenStyle(PenStyle::Solid);
    // Uses the brush and pen set above and paints over whatever was drawn before, so it has to
    // precede every line and label.
    canvas.Rectangle(0, 0, geometry.SurfaceWidth(), geometry.SurfaceHeight());
    if (decades >= 1) DrawFrequencyGrid(canvas, start_freq, decades, geometry);
    if (scales.NDivs() >= 1) DrawValueGrid(canvas, scales, geometry);
    // The surface's own width: a window the user widened keeps its width.
    return {std::string(window_title), geometry.SurfaceWidth()};
}

}  // namespace korvanel
