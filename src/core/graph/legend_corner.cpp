/*
 * Turns the shown traces into pixel points and finds the plot corner whose box covers the fewest
 * of them. TracePixels gathers the points through the drawing's own mapping, and
 * ChooseLegendCorner then tries each box from LegendBoxAt against them. No state is kept between
 * calls. The shifts and spans are read from the scales, so DrawLogGrid must have computed them
 * first, or the points won't match the picture.
 */
#include "core/graph/legend_corner.h"

#include <array>
#include <limits>

#include "core/graph/frequency_axis.h"
#include "core/graph/reference_curves.h"
#include "core/graph/trace_drawing.h"

namespace korvanel {

namespace {

// The mapping takes the index of the last sample, not the count, the same value PlotCurves passes
// when it draws.
constexpr std::int32_t kLastIndex = static_cast<std::int32_t>(kSweepPoints) - 1;

// Sweep traces carry no frequencies: x follows from the sample's index against kLastIndex. A
// sample TracePoint turns down adds no point.
void AddSweepTrace(std::vector<CanvasPoint>& out, std::int32_t shift, std::int32_t span, std::span<const double> trace,
                   const GraphGeometry& g) {
    // Stops at the end of the trace or of the sweep, whichever comes first, so an empty trace adds
    // nothing.
    for (std::size_t i = 0; i < trace.size() && i <= static_cast<std::size_t>(kLastIndex); ++i) {
        int x = 0, y = 0;
        if (TracePoint(shift, span, kLastIndex, static_cast<std::int64_t>(i), trace[i], x, y, g)) out.push_back({x, y});
    }
}

// A trace with frequencies of its own: a reference's or a measurement's.
void AddAxisTrace(std::vector<CanvasPoint>& out, std::int32_t shift, std::int32_t span, std::span<const double> freq,
                  std::span<const double> values, std::int32_t freq_low, std::int32_t decades, const GraphGeometry& g) {
    // The shorter list sets the end, so a measurement without phase values adds no phase points.
    for (std::size_t i = 0; i < freq.size() && i < values.size(); ++i) {
        int x = 0, y = 0;
        if (AxisPixel(AxisStep(freq[i], freq_low, decades), values[i], shift, span, x, y, g)) out.push_back({x, y});
    }
}

// Strict comparisons: boxes that only share an edge don't overlap. With a from x 0, 10 wide, and b
// starting at x 10, the test 10 < 10 fails.
bool Overlaps(const PixelArea& a, const PixelArea& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The right and bottom edges are outside: a box at x 6 that is 100 wide holds columns 6 to 105.
bool Inside(const PixelArea& a, const CanvasPoint& p) {
    return p.x >= a.x && p.x < a.x + a.width && p.y >= a.y && p.y < a.y + a.height;
}

}  // namespace

// Points are not merged: two samples on one pixel count twice, so crowded places weigh more in the
// choice of corner.
std::vector<CanvasPoint> TracePixels(const GraphScales& scales, const ShownTraces& t, GraphGeometry geometry) {
    std::vector<CanvasPoint> out;
    const std::int32_t a_shift = scales.AmplitudeShift(), a_span = scales.AmplitudeSpan();
    const std::int32_t p_shift = scales.PhaseShift(), p_span = scales.PhaseSpan();
    if (t.curves != nullptr) {
        for (std::size_t slot = 0; slot < kCurveCount; ++slot) {
            if (!t.show[slot]) continue;
            AddSweepTrace(out, a_shift, a_span, t.curves->amplitude[slot], geometry);
            AddSweepTrace(out, p_shift, p_span, t.curves->phase[slot], geometry);
        }
        for (const ExtraCurveInfo& info : ExtraCurveInfos()) {
            // The flag alone is not enough: a curve switched on but without values is skipped.
            if (t.extras[static_cast<std::size_t>(info.id)] && t.curves->extra.Available(info.id)) {
                AddSweepTrace(out, a_shift, a_span, t.curves->extra.Amp(info.id), geometry);
            }
        }
    }
    if (t.reference != nullptr) {
        for (std::size_t slot = 0; slot < kCurveCount; ++slot) {
            // The reference follows the live curves' flags, so hiding a slot drops both versions
            // of it.
            if (!t.show[slot]) continue;
            AddAxisTrace(out, a_shift, a_span, t.reference->freq, t.reference->curves.amplitude[slot], t.freq_low,
                         t.decades, geometry);
            AddAxisTrace(out, p_shift, p_span, t.reference->freq, t.reference->curves.phase[slot], t.freq_low,
                         t.decades, geometry);
        }
    }
    for (const Measurement& m : t.measurements) {
        AddAxisTrace(out, a_shift, a_span, m.freq, m.value, t.freq_low, t.decades, geometry);
        AddAxisTrace(out, p_shift, p_span, m.freq, m.phase, t.freq_low, t.decades, geometry);
    }
    return out;
}

// Right and bottom corners are measured back from the far edge by the box's own size. On a plot
// from x 50 to 950, a box 100 wide starts at 56 on the left or at 844 on the right.
PixelArea LegendBoxAt(LegendCorner corner, int width, int height, GraphGeometry g) {
    const bool left = corner == LegendCorner::TopLeft || corner == LegendCorner::BottomLeft;
    const bool top = corner == LegendCorner::TopLeft || corner == LegendCorner::TopRight;
    const int x = left ? g.PlotLeft() + kLegendMargin : g.PlotRight() - kLegendMargin - width;
    const int y = top ? g.PlotTop() + kLegendMargin : g.PlotBottom() - kLegendMargin - height;
    return {x, y, width, height};
}

LegendCorner ChooseLegendCorner(int width, int height, std::span<const CanvasPoint> points,
                                std::span<const PixelArea> occupied, GraphGeometry geometry) {
    constexpr std::array<LegendCorner, 4> kOrder{LegendCorner::TopRight, LegendCorner::BottomLeft,
                                                 LegendCorner::BottomRight, LegendCorner::TopLeft};
    LegendCorner best = kOrder[0];
    // Overlapping another box first, then the points covered.
    std::pair<bool, std::size_t> best_cost{true, std::numeric_limits<std::size_t>::max()};
    for (const LegendCorner corner : kOrder) {
        const PixelArea box = LegendBoxAt(corner, width, height, geometry);
        bool overlaps = false;
        // Empty areas are passed over first, because Overlaps would report a zero-sized area lying
        // within the box.
        for (const PixelArea& o : occupied) overlaps |= o.width > 0 && o.height > 0 && Overlaps(box, o);
        std::size_t covered = 0;
        for (const CanvasPoint& p : points) covered += Inside(box, p) ? 1 : 0;
        // Pairs compare by their first member, then by the second: {false, 900} beats {true, 0}.
        const std::pair<bool, std::size_t> cost{overlaps, covered};
        // Strictly less, so on equal cost the corner earlier in kOrder stays.
        if (cost < best_cost) {
            best_cost = cost;
            best = corner;
        }
    }
    return best;
}

}  // namespace korvanel
