/*
 * Draws a run's signals as traces on one shared plot and answers what lies under the cursor.
 * DrawTimePlot paints in layers, each over the one before: cleared surface and grid, dashed
 * limits, traces, then the legend, whose corner is chosen from the points the traces passed
 * through. Limits, traces and legend take their scale from FullScaleOf, so the dashed lines and
 * the printed full scale agree with the trace. TimeReadout runs the time mapping backwards for one
 * pixel column. Nothing is kept between calls.
 */
#include "core/timeplot/time_plot.h"

#include <algorithm>
#include <cmath>

#include "core/graph/legend_corner.h"
#include "core/graph/log_grid.h"
#include "core/text/number_text.h"
#include "core/text/significant_text.h"

namespace korvanel {

namespace {

// Even, so that the middle division falls at zero and the labels, set on every second division,
// include 0 %.
constexpr int kValueDivisions = 8;  // 25 % each
constexpr int kDash = 6, kDashGap = 4;
constexpr int kPad = 4, kSwatch = 14, kGap = 4;
constexpr Color kVinColor = ColorFromRgb(0x2060F0);
// Lines between grid lines in the grid's pen colour would hide the traces.
constexpr Color kWhiteGrid = ColorFromRgb(0xC8C8C8);
constexpr Color kBlackGrid = ColorFromRgb(0x505050);

// The length of one bin: 4 rows at 48000 Hz last 4 / 48000 s, about 83 microseconds.
double Seconds(const TimeTraces& t) { return static_cast<double>(t.RowsPerBin()) / t.Rate(); }

// Dashes start every 10 pixels from x1; the last is cut at x2 so that it does not run past the
// plot's edge.
void DashedRow(Canvas& canvas, int y, int x1, int x2) {
    for (int x = x1; x <= x2; x += kDash + kDashGap) {
        canvas.MoveTo(x, y);
        canvas.LineTo(std::min(x + kDash - 1, x2), y);
    }
}

// Division 0 is the top at +100 % and each step down takes off 25: division 6 gives 100 - 6 * 200
// / 8 = -50. The plus is added by hand for positive values; zero has no sign.
std::string Percent(int division) {
    const int p = 100 - division * 200 / kValueDivisions;
    std::string text = p > 0 ? "+" : "";
    text += FormatInt(p, 1);
    text += '%';
    return text;
}

void DrawGrid(Canvas& canvas, const TimeAxis& axis, const GridColors& grid, bool white, GraphGeometry g) {
    canvas.SetPenWidth(1);
    canvas.SetPenStyle(PenStyle::Solid);
    canvas.SetBrushColor(grid.brush);
    // Pen and brush share a colour here so that the clearing rectangle shows no border.
    canvas.SetPenColor(grid.brush);
    canvas.Rectangle(0, 0, g.SurfaceWidth(), g.SurfaceHeight());
    canvas.SetPenColor(white ? kWhiteGrid : kBlackGrid);
    canvas.SetFontColor(grid.font);
    for (const TimeTick& tick : axis.ticks) {
        const int x = TimeToX(tick.t, axis.end, g);
        canvas.MoveTo(x, g.PlotTop());
        canvas.LineTo(x, g.PlotBottom());
        const int w = canvas.TextWidth(tick.label);
        // Centred on its tick but pushed inward at the surface's edges: a 40 pixel label on a tick
        // at x = 10 would start at -10 and is moved to 0.
        const int lx = std::clamp(x - w / 2, 0, g.SurfaceWidth() - w);
        canvas.TextOut(lx, g.PlotBottom() + 5, tick.label);
    }
    for (int d = 0; d <= kValueDivisions; ++d) {
        // Multiplying before dividing keeps the rounding from adding up: at a height of 405,
        // division 3 lies at 1215 / 8 = 151, not 3 * 50 = 150, and division 8 meets the bottom
        // exactly.
        const int y = g.PlotTop() + d * g.PlotHeight() / kValueDivisions;
        canvas.MoveTo(g.PlotLeft(), y);
        canvas.LineTo(g.PlotRight(), y);
        // The bottom division gets no label, as its text would fall below the plot, where the time
        // labels stand.
        if (d % 2 == 0 && d < kValueDivisions) canvas.TextOut(g.PlotLeft() + 3, y + 2, Percent(d));
    }
    // The frame and the zero line in the grid's own colour.
    canvas.SetPenColor(grid.pen);
    canvas.SetBrushColor(grid.brush);
    canvas.SetPenStyle(PenStyle::Solid);
    // Taken from ValueToY so that it rounds as the traces do: at a height of 405 the middle
    // division lies 202 rows below the top, while a value of 0 is drawn 203 below it.
    const int mid = ValueToY(0.0, 1.0, g);
    canvas.MoveTo(g.PlotLeft(), mid);
    canvas.LineTo(g.PlotRight(), mid);
    canvas.MoveTo(g.PlotLeft(), g.PlotTop());
    canvas.LineTo(g.PlotRight(), g.PlotTop());
    canvas.LineTo(g.PlotRight(), g.PlotBottom());
    canvas.LineTo(g.PlotLeft(), g.PlotBottom());
    canvas.LineTo(g.PlotLeft(), g.PlotTop());
}

// One polyline through the columns: into each at its first value, up and
// down over its span, out at its last, so every column shows the lowest and
// highest of its rows and the line never breaks.
std::vector<CanvasPoint> DrawTrace(Canvas& canvas, const TimeTraces& traces, ChainSignal s, double full,
                                   double end, GraphGeometry g) {
    // One column more than the plot's width, as both edges are columns. DecimateToColumns then
    // scales by PlotWidth / end, just as TimeToX does for the ticks.
    const ColumnSpans cols = DecimateToColumns(traces.Bins(s), Seconds(traces), end, g.PlotWidth() + 1);
    std::vector<CanvasPoint> points;
    bool started = false;
    for (std::size_t c = 0; c < cols.span.size(); ++c) {
        // A column without a bin is passed over; the next filled one is joined to the line by a
        // straight stroke.
        if (!cols.filled[c]) continue;
        const ValueSpan& v = cols.span[c];
        const int x = g.PlotLeft() + static_cast<int>(c);
        const int first = ValueToY(v.first, full, g), last = ValueToY(v.last, full, g);
        // Rows count downwards, so the highest value has the smallest y.
        const int top = ValueToY(v.max, full, g), bottom = ValueToY(v.min, full, g);
        if (!started) canvas.MoveTo(x, first);
        started = true;
        canvas.LineTo(x, first);
        if (top != bottom) {
            // The nearer extreme first, so the line does not cross its span twice.
            const bool up_first = first - top <= bottom - first;
            // With first 10 rows below the top and 50 above the bottom, going up first covers 10 +
            // 60 = 70 rows, down first 50 + 60 = 110.
            canvas.LineTo(x, up_first ? top : bottom);
            canvas.LineTo(x, up_first ? bottom : top);
        }
        if (last != first || top != bottom) canvas.LineTo(x, last);
        // Only the extremes are reported, once where they coincide; DrawTimePlot uses them to
        // place the legend.
        points.push_back({x, top});
        if (bottom != top) points.push_back({x, bottom});
    }
    return points;
}

std::string ValueText(double v, std::string_view unit) { return FormatSignificant(v, 4) + " " + std::string(unit); }

}  // namespace

Color TimeSignalColor(ChainSignal s, const TraceColors& colors) {
    switch (s) {
        case ChainSignal::Vcomp: return colors.Of(Curve::Comp);
        case ChainSignal::Vlowup: return colors.Of(Curve::LowUp);
        case ChainSignal::AmpV: return colors.Of(Curve::AmpV);
        // DriverI shares the amplifier current's colour; DrawnSignals keeps it from being drawn as
        // a trace of its own.
        case ChainSignal::AmpI:
        case ChainSignal::DriverI: return colors.Of(Curve::AmpI);
        case ChainSignal::ConeVelocity: return colors.Of(Curve::ConeVelocity);
        case ChainSignal::SpeakerX: return colors.Of(Curve::SpeakerX);
        case ChainSignal::Pressure: return colors.Of(Curve::Spl);
        case ChainSignal::Vin: break;
    }
    return kVinColor;
}

std::vector<TimeLimitLine> LimitLinesOf(ChainSignal s, const Limits& limits) {
    // Gives one line for a limit that is set and none otherwise. The factor converts the number as
    // typed: an Xmax of 5 becomes 0.005 m.
    const auto one = [&limits](Limit l, double to_si) {
        return limits.IsSet(l) ? std::vector<TimeLimitLine>{{l, limits[l] * to_si}} : std::vector<TimeLimitLine>{};
    };
    switch (s) {
        case ChainSignal::SpeakerX: return one(Limit::Xmax, 1e-3);  // typed in mm
        case ChainSignal::AmpV: return one(Limit::Vamp, 1.0);
        case ChainSignal::AmpI: return one(Limit::Iamp, 1.0);
        case ChainSignal::Vcomp:
        case ChainSignal::Vlowup: return one(Limit::Vline, 1.0);
        default: return {};
    }
}

// Limits count even when the signal stays far below them, which keeps their dashed lines on the
// plot: a peak of 3 with a limit of 8 is scaled from 8. Null traces count as a peak of 0.
double FullScaleOf(const TimePlot& plot, ChainSignal s) {
    double top = plot.traces != nullptr ? plot.traces->Peak(s) : 0.0;
    for (const TimeLimitLine& l : LimitLinesOf(s, plot.limits)) top = std::max(top, l.value);
    return RoundUp125(top);
}

// Null traces give an empty list, which DrawTimePlot relies on before it dereferences them. A
// repeated signal keeps its first place only: Pressure, AmpV, Pressure becomes Pressure, AmpV.
std::vector<ChainSignal> DrawnSignals(const TimePlot& plot) {
    std::vector<ChainSignal> out;
    if (plot.traces == nullptr) return out;
    for (ChainSignal s : plot.shown) {
        if (s != ChainSignal::DriverI && plot.traces->Has(s) && std::find(out.begin(), out.end(), s) == out.end()) {
            out.push_back(s);
        }
    }
    return out;
}

int TimeToX(double t, double end, GraphGeometry g) {
    // Written as a negation so that a NaN end is caught along with zero and negative ones.
    if (!(end > 0.0)) return g.PlotLeft();
    // With end = 2 and a width of 400, t = 0.5 lands 100 pixels right of the left edge; times
    // outside the axis stop at its edges.
    const double x = std::round(t / end * g.PlotWidth());
    return g.PlotLeft() + static_cast<int>(std::clamp(x, 0.0, static_cast<double>(g.PlotWidth())));
}

// Zero lies at mid-height and plus and minus `full` at the edges: with the top at 20, a height of
// 400 and a full scale of 2, a value of 1 gives 220 - 0.5 * 200 = 120.
int ValueToY(double v, double full, GraphGeometry g) {
    const double half = g.PlotHeight() / 2.0;
    const double mid = g.PlotTop() + half;
    const double y = std::round(mid - v / full * half);
    // Off-scale values stay on the plot's edge rather than leave it.
    return static_cast<int>(std::clamp(std::isfinite(y) ? y : mid, static_cast<double>(g.PlotTop()),
                                       static_cast<double>(g.PlotBottom())));
}

// Without traces the end time is 0 and DrawnSignals is empty, so the picture is the bare grid.
void DrawTimePlot(Canvas& canvas, const TimePlot& plot, GraphGeometry g) {
    const GridColors grid = GridColorsFor(plot.white_bkgd);
    const double end = plot.traces != nullptr ? plot.traces->EndTime() : 0.0;
    const TimeAxis axis = MakeTimeAxis(end, g.PlotWidth());
    DrawGrid(canvas, axis, grid, plot.white_bkgd, g);
    const std::vector<ChainSignal> drawn = DrawnSignals(plot);

    // The limits of all signals go down before the first trace, so no dashed line covers a trace.
    for (ChainSignal s : drawn) {
        const double full = FullScaleOf(plot, s);
        canvas.SetPenColor(TimeSignalColor(s, plot.colors));
        for (const TimeLimitLine& l : LimitLinesOf(s, plot.limits)) {
            DashedRow(canvas, ValueToY(l.value, full, g), g.PlotLeft(), g.PlotRight());
            DashedRow(canvas, ValueToY(-l.value, full, g), g.PlotLeft(), g.PlotRight());
        }
    }
    // The first signal named is drawn last, on top of the others.
    std::vector<CanvasPoint> points;
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
        const ChainSignal s = *it;
        canvas.SetPenColor(TimeSignalColor(s, plot.colors));
        const std::vector<CanvasPoint> p = DrawTrace(canvas, *plot.traces, s, FullScaleOf(plot, s), end, g);
        points.insert(points.end(), p.begin(), p.end());
    }
    // With no signal drawn there is no legend, not even its header.
    if (drawn.empty()) return;

    // The legend: "Pressure, full scale 2 Pa" after a swatch of its colour,
    // then a line for each of its limits drawn.
    struct Entry {
        std::string text;
        Color color;
        bool swatch;
    };
    std::vector<Entry> entries;
    if (!plot.header.empty()) entries.push_back({plot.header, grid.font, false});
    for (ChainSignal s : drawn) {
        const Color c = TimeSignalColor(s, plot.colors);
        const std::string_view unit = Info(s).unit;
        entries.push_back({std::string(Info(s).name) + ", full scale " + ValueText(FullScaleOf(plot, s), unit), c, true});
        for (const TimeLimitLine& l : LimitLinesOf(s, plot.limits)) {
            entries.push_back({"- - " + std::string(Info(l.limit).name) + " " + ValueText(l.value, unit), c, false});
        }
    }
    const int line = canvas.TextHeight();
    int width = 0;
    // Room for a swatch is counted on each line, with or without one, so that all texts start in
    // the same column.
    for (const Entry& e : entries) width = std::max(width, kSwatch + kGap + canvas.TextWidth(e.text));
    // Three lines of 12 pixels make a box 3 * 12 + 2 * 4 = 44 high. The size must be known before
    // a corner can be chosen for it.
    const int bw = width + 2 * kPad, bh = static_cast<int>(entries.size()) * line + 2 * kPad;
    const PixelArea box = LegendBoxAt(ChooseLegendCorner(bw, bh, points, {}, g), bw, bh, g);
    canvas.SetPenColor(grid.pen);
    canvas.SetBrushColor(grid.brush);
    canvas.Rectangle(box.x, box.y, box.x + box.width, box.y + box.height);
    int y = box.y + kPad;
    for (const Entry& e : entries) {
        if (e.swatch) {
            canvas.SetPenColor(e.color);
            canvas.SetPenWidth(2);
            canvas.MoveTo(box.x + kPad, y + line / 2 - 1);
            canvas.LineTo(box.x + kPad + kSwatch - 1, y + line / 2 - 1);
            canvas.SetPenWidth(1);
        }
        canvas.SetFontColor(e.color);
        canvas.TextOut(box.x + kPad + kSwatch + kGap, y, e.text);
        y += line;
    }
    canvas.SetPenColor(grid.pen);
}

std::vector<ReadoutLine> TimeReadout(const TimePlot& plot, int x, GraphGeometry g) {
    std::vector<ReadoutLine> out;
    if (plot.traces == nullptr || x < g.PlotLeft() || x > g.PlotRight()) return out;
    const double end = plot.traces->EndTime();
    // The inverse of TimeToX: a quarter of the way across the plot is a quarter of the end time.
    const double t = end * static_cast<double>(x - g.PlotLeft()) / g.PlotWidth();
    // Snapped to a row, so the time shown is one the run has: at 48000 Hz a cursor at 12.3 ms is
    // row 590.4, and row 590 reads 12.2917 ms.
    const double row_t = std::round(t * plot.traces->Rate()) / plot.traces->Rate();
    out.push_back({"t = " + FormatSignificant(row_t * 1000.0, 6) + " ms", GridColorsFor(plot.white_bkgd).font});
    for (ChainSignal s : DrawnSignals(plot)) {
        double v = 0.0;
        if (plot.traces->ValueAt(s, row_t, v)) {
            out.push_back({std::string(Info(s).name) + ": " + ValueText(v, Info(s).unit), TimeSignalColor(s, plot.colors)});
        }
    }
    return out;
}

}  // namespace korvanel
