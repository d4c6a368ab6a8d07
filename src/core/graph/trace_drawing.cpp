#include "core/graph/trace_drawing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/graph/phase_wrap.h"
#include "core/graph/rounding.h"

namespace korvanel {

namespace {

// The pixel column of sample i, i in 0 .. last_index: plot width * i / last_index
// rounded half to even, as TracePoint gives it, kept as quotient and remainder
// so that the next sample's column costs no division. The quotient of whole
// numbers this small lies a good way off any tie it is not exactly on, so the
// division in floating point rounds the same.
class ColumnWalk {
public:
    // last_index at least 1.
    ColumnWalk(std::int64_t last_index, const GraphGeometry& g)
        : last_(last_index),
          step_quotient_(g.PlotWidth() / last_index),
          step_rest_(g.PlotWidth() % last_index),
          left_(g.PlotLeft()) {}
    int X() const {
        const std::int64_t twice = 2 * rest_;
        const bool up = twice > last_ || (twice == last_ && (quotient_ & 1) != 0);
        return left_ + static_cast<int>(quotient_ + (up ? 1 : 0));
    }
    void Next() {
        // One step is plot width / last_index columns, split as the walk is.
        quotient_ += step_quotient_;
        rest_ += step_rest_;
        if (rest_ >= last_) {
            rest_ -= last_;
            ++quotient_;
        }
    }

private:
    std::int64_t last_;
    std::int64_t step_quotient_, step_rest_;
    int left_;
    std::int64_t quotient_ = 0, rest_ = 0;
};

void DrawTrace(Canvas& canvas, std::int32_t shift, std::int32_t span, std::int32_t last_index, Color color,
               std::span<const double> trace, bool dashed, const GraphGeometry& g) {
    canvas.SetPenColor(color);
    canvas.SetPenStyle(PenStyle::Solid);
    PenStyle style = PenStyle::Solid;
    if (trace.empty()) return;
    const std::int64_t last = std::min<std::int64_t>(last_index, static_cast<std::int64_t>(trace.size()) - 1);
    if (last < 1) return;
    // The rows first, in a loop of their own: each takes a division, and
    // without the canvas calls between them those overlap.
    constexpr int kGap = -1;  // a NaN sample
    std::vector<int> rows(static_cast<std::size_t>(last) + 1);
    const int height = g.PlotHeight(), bottom = g.PlotBottom();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // As TracePoint.
        const double scaled = (shift + trace[i]) / span * height;
        rows[i] = std::isnan(scaled) ? kGap : bottom - RoundClamped(scaled, 0, height);
    }
    bool pen_down = false;  // the previous sample was a number
    ColumnWalk column(last_index, g);
    int until_toggle = 0;  // samples until the dash pen toggles
    for (std::size_t i = 0; i < rows.size(); ++i, column.Next()) {
        if (dashed && until_toggle-- == 0) {
            until_toggle = 9;
            style = style == PenStyle::Solid ? PenStyle::Clear : PenStyle::Solid;
            canvas.SetPenStyle(style);
        }
        if (rows[i] == kGap) {
            pen_down = false;
            continue;
        }
        if (pen_down && !(dashed && PhaseWraps(trace[i - 1], trace[i]))) {
            canvas.LineTo(column.X(), rows[i]);
        } else {
            canvas.MoveTo(column.X(), rows[i]);
            pen_down = true;
        }
    }
}

}  // namespace

bool TracePoint(std::int32_t shift, std::int32_t span, std::int32_t last_index, std::int64_t i, double value, int& x,
                int& y, GraphGeometry geometry) {
    // Scaled and limited in floating point: no sample, however large,
    // reaches an integer conversion it does not fit.
    const int width = geometry.PlotWidth(), height = geometry.PlotHeight();
    const double scaled = (shift + value) / span * height;
    if (std::isnan(scaled)) return false;
    x = geometry.PlotLeft() +
        RoundClamped(static_cast<double>(std::int64_t{width} * i) / static_cast<double>(last_index), 0, width);
    y = geometry.PlotBottom() - RoundClamped(scaled, 0, height);
    return true;
}

void DispAmplitudeTrace(Canvas& canvas, const GraphScales& scales, std::int32_t last_index, Color color,
                        std::span<const double> trace, GraphGeometry geometry) {
    DrawTrace(canvas, scales.AmplitudeShift(), scales.AmplitudeSpan(), last_index, color, trace, false, geometry);
}

void DispPhaseTrace(Canvas& canvas, const GraphScales& scales, std::int32_t last_index, Color color,
                    std::span<const double> trace, GraphGeometry geometry) {
    DrawTrace(canvas, scales.PhaseShift(), scales.PhaseSpan(), last_index, color, trace, true, geometry);
}

}  // namespace korvanel
