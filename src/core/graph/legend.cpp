/*
 * Builds the legend's texts and colours and draws them in a box in a corner of the plot.
 * LegendEntries turns the traces to be shown into rows, and DrawCurveLegend measures those rows,
 * has ChooseLegendCorner weigh the trace pixels and the areas already taken, and paints the box
 * there. The choice needs the finished box size, so all measuring comes before any drawing. The
 * scales are only read, so their spans must already be computed for the picture at hand.
 */
#include "core/graph/legend.h"

#include <algorithm>

#include "core/graph/extra_traces.h"
#include "core/graph/log_grid.h"
#include "core/graph/measurement_traces.h"
#include "core/graph/reference_curves.h"
#include "core/model/curve_quantity.h"
#include "core/text/display_text.h"
#include "core/text/number_text.h"

namespace korvanel {

namespace {

constexpr int kPad = 4, kSwatch = 14, kGap = 4, kSwatchWidth = 2;

}  // namespace

// With a divisor of 10, a curve in mm ends in "0.1 mm" and one in A ends in "A x10"; a divisor of
// 1 leaves the bare unit.
std::string CurveLegendText(Curve c) {
    const CurveQuantity& q = QuantityOf(c);
    std::string text = std::string(q.caption) + ", ";
    if (q.divisor == 1.0) return text + std::string(q.unit);
    // A length drawn scaled reads best in the smaller unit it is drawn in,
    // anything else as the factor it is drawn with.
    if (q.unit == "mm") return text + FormatShortest(1.0 / q.divisor) + " " + std::string(q.unit);
    return text + std::string(q.unit) + " x" + FormatShortest(q.divisor);
}

std::string LegendHeader(std::string_view design_name, const SweepSettings& settings) {
    std::int64_t high = settings.freq_low;
    // Each decade multiplies the upper end by ten: 10 Hz over 3 decades reads "10 - 10000 Hz". The
    // product is kept in 64 bits because 9 decades from 10 Hz already exceed 32.
    for (std::int32_t d = 0; d < settings.decade_count && d < 12; ++d) high *= 10;
    return DisplayText(design_name) + ", " + FormatInt(settings.freq_low, 1) + " - " + FormatInt(high, 1) + " Hz";
}

std::vector<LegendEntry> LegendEntries(const CurveLegend& legend, bool white_bkgd) {
    const ShownTraces& t = legend.traces;
    std::vector<LegendEntry> out;
    // The slot number is the Curve's enum value and also the index of its colour, so the three
    // must keep the same order.
    for (std::size_t slot = 0; slot < kCurveCount; ++slot) {
        if (t.show[slot]) out.push_back({CurveLegendText(static_cast<Curve>(slot)), legend.colors.slot[slot]});
    }
    if (t.curves != nullptr) {
        for (const ExtraCurveInfo& info : ExtraCurveInfos()) {
            // Being switched on is not enough: an extra curve without values gets no row, just as
            // DrawExtraCurves draws nothing for it.
            if (t.extras[static_cast<std::size_t>(info.id)] && t.curves->extra.Available(info.id)) {
                out.push_back({std::string(info.caption) + ", " + std::string(info.unit), ExtraCurveColor(info.id)});
            }
        }
    }
    if (t.reference != nullptr) {
        // One row stands for the whole reference design, in the blended colour of the first shown
        // curve. With none of the twelve shown there is no such colour, and the row is left out.
        const auto first = std::find(t.show.begin(), t.show.end(), true);
        if (first != t.show.end()) {
            const Color c = legend.colors.slot[static_cast<std::size_t>(first - t.show.begin())];
            out.push_back({"Reference: " + DisplayText(t.reference->name), BlendTowardBackground(c, white_bkgd)});
        }
    }
    // The colour goes by the measurement's place in the list, so leaving one out here would shift
    // the colours of those after it.
    for (std::size_t i = 0; i < t.measurements.size() && i < kMaxMeasurements; ++i) {
        const Measurement& m = t.measurements[i];
        // File names are bytes; the canvas draws only valid UTF-8.
        out.push_back({DisplayText(m.name) + (m.kind == MeasurementKind::Impedance ? ", Ohm" : ", dB"),
                       MeasurementColor(i)});
    }
    return out;
}

PixelArea DrawCurveLegend(Canvas& canvas, const GraphScales& scales, const CurveLegend& legend, GraphGeometry geometry,
                          std::span<const PixelArea> occupied) {
    const bool white = scales.WhiteBkgd();
    const std::vector<LegendEntry> entries = LegendEntries(legend, white);
    // A header alone does not make a legend: without entries nothing is drawn and the area is
    // empty.
    if (entries.empty()) return {};
    const int line = canvas.TextHeight();
    int width = legend.header.empty() ? 0 : canvas.TextWidth(legend.header);
    // The header starts at the left padding, while an entry's text stands 18 pixels further in,
    // after swatch and gap. An entry text 80 pixels wide thus needs 98, and the box 106 with its
    // padding.
    for (const LegendEntry& e : entries) width = std::max(width, kSwatch + kGap + canvas.TextWidth(e.text));
    const int rows = static_cast<int>(entries.size()) + (legend.header.empty() ? 0 : 1);
    const int box_width = width + 2 * kPad, box_height = rows * line + 2 * kPad;

    // The caller's areas are copied so that the box naming Max SPL's limits can join them;
    // otherwise the legend could be put on top of it.
    std::vector<PixelArea> taken(occupied.begin(), occupied.end());
    if (legend.traces.curves != nullptr) {
        taken.push_back(LimitLegendArea(canvas, legend.traces.curves->extra, legend.traces.extras, geometry));
    }
    const std::vector<CanvasPoint> points = TracePixels(scales, legend.traces, geometry);
    const LegendCorner corner = ChooseLegendCorner(box_width, box_height, points, taken, geometry);
    const PixelArea box = LegendBoxAt(corner, box_width, box_height, geometry);

    const GridColors grid = GridColorsFor(white);
    // The pen may still have the width of whatever was drawn before, so it is set before the
    // frame.
    canvas.SetPenWidth(1);
    canvas.SetPenStyle(PenStyle::Solid);
    canvas.SetPenColor(grid.pen);
    canvas.SetBrushColor(grid.brush);
    canvas.Rectangle(box.x, box.y, box.x + box.width, box.y + box.height);
    const int x = box.x + kPad;
    int y = box.y + kPad;
    if (!legend.header.empty()) {
        canvas.SetFontColor(grid.font);
        canvas.TextOut(x, y, legend.header);
        y += line;
    }
    for (const LegendEntry& e : entries) {
        canvas.SetPenColor(e.color);
        canvas.SetPenWidth(kSwatchWidth);
        canvas.MoveTo(x, y + line / 2 - 1);
        canvas.LineTo(x + kSwatch - 1, y + line / 2 - 1);
        // Back to one pixel after each swatch, so the canvas is not left with the wide pen after
        // the last row.
        canvas.SetPenWidth(1);
        canvas.SetFontColor(e.color);
        canvas.TextOut(x + kSwatch + kGap, y, e.text);
        y += line;
    }
    return box;
}

}  // namespace korvanel
