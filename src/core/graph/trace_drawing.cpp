#include "core/graph/trace_drawing.h"

#include <algorithm>
#include <cmath>

#include "core/graph/graph_geometry.h"
#include "core/graph/rounding.h"

namespace korvanel {

namespace {

using namespace graph;

void DrawTrace(Canvas& canvas, std::int32_t shift, std::int32_t span, std::int32_t last_index, Color color,
               std::span<const double> trace, bool dashed) {
    canvas.SetPenColor(color);
    canvas.SetPenStyle(PenStyle::Solid);
    PenStyle style = PenStyle::Solid;
    if (trace.empty()) return;
    const std::int64_t last = std::min<std::int64_t>(last_index, static_cast<std::int64_t>(trace.size()) - 1);
    if (last < 1) return;
    bool pen_down = false;  // the previous sample was a number
    for (std::int64_t i = 0; i <= last; ++i) {
        if (dashed && i % 10 == 0) {
            style = style == PenStyle::Solid ? PenStyle::Clear : PenStyle::Solid;
            canvas.SetPenStyle(style);
        }
        int x = 0, y = 0;
        if (!TracePoint(shift, span, last_index, i, trace[static_cast<std::size_t>(i)], x, y)) {
            pen_down = false;
            continue;
        }
        if (pen_down) {
            canvas.LineTo(x, y);
        } else {
            canvas.MoveTo(x, y);
            pen_down = true;
        }
    }
}

}  // namespace

bool TracePoint(std::int32_t shift, std::int32_t span, std::int32_t last_index, std::int64_t i, double value, int& x,
                int& y) {
    // Scaled and limited in floating point: no sample, however large,
    // reaches an integer conversion it does not fit.
    const double scaled = (shift + value) / span * kPlotHeight;
    if (std::isnan(scaled)) return false;
    x = kPlotLeft + RoundClamped(static_cast<double>(kPlotWidth * i) / static_cast<double>(last_index), 0, kPlotWidth);
    y = kPlotBottom - RoundClamped(scaled, 0, kPlotHeight);
    return true;
}

void DispAmplitudeTrace(Canvas& canvas, const GraphScales& scales, std::int32_t last_index, Color color,
                        std::span<const double> trace) {
    DrawTrace(canvas, scales.AmplitudeShift(), scales.AmplitudeSpan(), last_index, color, trace, false);
}

void DispPhaseTrace(Canvas& canvas, const GraphScales& scales, std::int32_t last_index, Color color,
                    std::span<const double> trace) {
    DrawTrace(canvas, scales.PhaseShift(), scales.PhaseSpan(), last_index, color, trace, true);
}

}  // namespace korvanel
