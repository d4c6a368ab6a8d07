#include "core/graph/measurement_traces.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "core/graph/frequency_axis.h"
#include "core/graph/rounding.h"

namespace korvanel {

namespace {

constexpr int kMeasurementPenWidth = 2;

// Orange, mid blue, violet, dark teal-green. Each differs from every default
// curve colour, from black, from white and from the others by at least 96
// in some channel.
constexpr Color kMeasurementColors[kMaxMeasurements]{
    ColorFromRgb(0xFF8000), ColorFromRgb(0x4080FF), ColorFromRgb(0x8000FF), ColorFromRgb(0x008060)};

// A polyline given point by point: pieces between pen lifts, in dashes when
// asked, counted from the plot's left edge.
class Polyline {
public:
    Polyline(Canvas& canvas, bool dashed, int plot_left) : canvas_(canvas), dashed_(dashed), left_(plot_left) {}

    void Lift() { down_ = false; }

    void To(int x, int y) {
        if (!down_) {
            down_ = true;
            x_ = x;
            y_ = y;
            if (!dashed_) canvas_.MoveTo(x, y);
            return;
        }
        if (dashed_) {
            Dashed(x, y);
        } else {
            canvas_.LineTo(x, y);
        }
        x_ = x;
        y_ = y;
    }

private:
    int DashBand(int x) const { return (x - left_) / kMeasurementDash; }

    // The segment from the previous point to (x, y), cut at the dash bands'
    // edges; the parts in odd bands are drawn. x never decreases along a
    // measurement, its frequencies increase.
    void Dashed(int x, int y) {
        const int x0 = x_, y0 = y_;
        const auto y_at = [&](int px) {
            if (x == x0) return y;
            return y0 + static_cast<int>(RoundHalfEven(static_cast<double>(y - y0) * (px - x0) / (x - x0)));
        };
        for (int band = DashBand(x0); band <= DashBand(x); ++band) {
            if (band % 2 == 0) continue;
            const int from = std::max(x0, left_ + band * kMeasurementDash);
            const int to = std::min(x, left_ + (band + 1) * kMeasurementDash - 1);
            const int from_y = from == x0 ? y0 : y_at(from);
            // A vertical segment: all of it, in its one band.
            const int to_y = to == x ? y : y_at(to);
            const bool continues = drawn_ && drawn_x_ == from && drawn_y_ == from_y;
            if (continues && from == to && from_y == to_y) continue;
            if (!continues) canvas_.MoveTo(from, from_y);
            canvas_.LineTo(to, to_y);
            drawn_ = true;
            drawn_x_ = to;
            drawn_y_ = to_y;
        }
    }

    Canvas& canvas_;
    bool dashed_;
    int left_;
    bool down_ = false;      // the previous point was on the axis
    int x_ = 0, y_ = 0;      // the previous point
    bool drawn_ = false;     // a dash has been drawn, ending at drawn_x_, drawn_y_
    int drawn_x_ = 0, drawn_y_ = 0;
};

void DrawValues(Canvas& canvas, const std::vector<double>& x_step, const std::vector<double>& values,
                std::int32_t shift, std::int32_t span, bool dashed, const GraphGeometry& geometry) {
    Polyline line(canvas, dashed, geometry.PlotLeft());
    for (std::size_t i = 0; i < values.size() && i < x_step.size(); ++i) {
        int x = 0, y = 0;
        if (AxisPixel(x_step[i], values[i], shift, span, x, y, geometry)) {
            line.To(x, y);
        } else {
            line.Lift();
        }
    }
}

}  // namespace

Color MeasurementColor(std::size_t index) { return kMeasurementColors[std::min(index, kMaxMeasurements - 1)]; }

void DrawMeasurement(Canvas& canvas, const GraphScales& scales, const Measurement& m, std::int32_t freq_low,
                     std::int32_t decades, Color color, GraphGeometry geometry) {
    if (decades < 1 || freq_low < 1) return;
    std::vector<double> x_step(m.freq.size());
    for (std::size_t i = 0; i < m.freq.size(); ++i) x_step[i] = AxisStep(m.freq[i], freq_low, decades);
    canvas.SetPenColor(color);
    canvas.SetPenStyle(PenStyle::Solid);
    canvas.SetPenWidth(kMeasurementPenWidth);
    DrawValues(canvas, x_step, m.value, scales.AmplitudeShift(), scales.AmplitudeSpan(), false, geometry);
    if (!m.phase.empty()) {
        DrawValues(canvas, x_step, m.phase, scales.PhaseShift(), scales.PhaseSpan(), true, geometry);
    }
    canvas.SetPenWidth(1);
}

bool MeasurementAt(const Measurement& m, double f, double& value, double& phase) {
    LogPosition at;
    if (m.value.size() != m.freq.size() || !FindLogPosition(m.freq, f, at)) return false;
    value = ValueAt(m.value, at);
    phase = m.phase.size() == m.freq.size() ? PhaseAt(m.phase, at) : std::numeric_limits<double>::quiet_NaN();
    return true;
}

}  // namespace korvanel
