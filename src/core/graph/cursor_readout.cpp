/*
 * Turns a pixel position into a sweep index, the index into coloured text lines, and the lines
 * into a cursor line with a framed box. Live curves are read by index, while reference curves and
 * measurements are read by the frequency of that index and can be out of range there.
 * CursorAreaFor holds the layout and DrawCursor paints exactly that, so an area asked for
 * beforehand with the same index, lines and geometry matches what gets drawn.
 */
#include "core/graph/cursor_readout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "core/graph/extra_traces.h"
#include "core/graph/log_grid.h"
#include "core/graph/measurement_traces.h"
#include "core/graph/reference_curves.h"
#include "core/graph/rounding.h"
#include "core/model/curve_quantity.h"
#include "core/model/frequency_grid.h"
#include "core/model/math_helpers.h"
#include "core/text/display_text.h"
#include "core/text/significant_text.h"

namespace korvanel {

namespace {

constexpr int kLastIndex = static_cast<int>(kSweepPoints) - 1;
constexpr int kDigits = 4;
constexpr int kBoxInset = 1 + kCursorBoxPadding;  // frame and padding

std::string ValueText(double value, std::string_view unit) {
    std::string s = FormatSignificant(value, kDigits);
    s += ' ';
    s += unit;
    return s;
}

std::string PhaseText(double phase) {
    return ", " + FormatSignificant(phase, kDigits) + "\xC2\xB0";  // the degree sign in UTF-8
}

std::string ValuesText(Curve c, double amplitude, double phase) {
    return ValueText(PhysicalAmplitude(c, amplitude), QuantityOf(c).unit) + PhaseText(phase);
}

std::string MeasurementText(const Measurement& m, double f) {
    double value = 0.0, phase = 0.0;
    // The name is the file's: shown as every file-derived text is.
    const std::string name = DisplayText(m.name);
    if (!MeasurementAt(m, f, value, phase)) return name + ": out of range";
    std::string s = name + ": " + ValueText(value, m.kind == MeasurementKind::Impedance ? "Ohm" : "dB");
    // Without this check a line would show a phase that the measurement does not hold.
    if (!m.phase.empty()) s += PhaseText(phase);
    return s;
}

// "Max SPL: 104.2 dB (Xmax)", "Max Input: 1.234 V, 1.827 dBV", "Group Delay: 12.34 ms".
std::string ExtraText(ExtraCurve c, double value, std::uint8_t binding) {
    switch (c) {
        case ExtraCurve::MaxSpl: {
            std::string s = ValueText(value, "dB");
            // A binding value from kLimitCount up means that nothing limits; the test also keeps
            // the cast to Limit within the enum.
            if (binding < kLimitCount) s += " (" + std::string(Info(static_cast<Limit>(binding)).name) + ")";
            return s;
        }
        case ExtraCurve::MaxInput:
            // The curve holds dBV, so the volts are 10^(value/20): 0 dBV reads as 1 V and 20 dBV
            // as 10 V.
            return ValueText(PowerOfTen(value / 20.0), "V") + ", " + ValueText(value, "dBV");
        case ExtraCurve::GroupDelay: break;
    }
    return ValueText(value, "ms");
}

std::string WithNote(std::string line, const std::string& note) {
    if (note.empty()) return line;
    line += "; ";
    line += note;
    return line;
}

Color ExtraLineColor(ExtraCurve c, std::uint8_t binding) {
    // Matches the colour DrawMaxSpl gives the stretch of trace where this limit binds.
    if (c == ExtraCurve::MaxSpl && binding < kLimitCount) return LimitColor(static_cast<Limit>(binding));
    return ExtraCurveColor(c);
}

void AddExtraLines(std::vector<ReadoutLine>& lines, const CurveStore& curves, std::size_t i, double f,
                   const ShownExtras& extras, const ReferenceCurves* reference, bool white_bkgd,
                   const ReadoutNotes& notes) {
    for (const ExtraCurveInfo& info : ExtraCurveInfos()) {
        const ExtraCurve c = info.id;
        if (!extras[static_cast<std::size_t>(c)]) continue;
        const std::string caption(info.caption);
        const std::string& note = notes.extra[static_cast<std::size_t>(c)];
        // The live values may be missing while the curve is shown; then only a note, if there is
        // one, earns it a line.
        if (curves.extra.Available(c)) {
            const std::uint8_t binding = curves.extra.binding[i];
            lines.push_back({WithNote(caption + ": " + ExtraText(c, curves.extra.Amp(c)[i], binding), note),
                             ExtraLineColor(c, binding)});
        } else if (!note.empty()) {
            lines.push_back({caption + ": " + note, ExtraCurveColor(c)});
        }
        // Tested apart from the live values, so a reference line can appear even where the live
        // curve has none.
        if (reference == nullptr || !reference->curves.extra.Available(c)) continue;
        double value = 0.0;
        std::uint8_t binding = kNoBindingLimit;
        const std::string values =
            ReferenceExtraAt(*reference, c, f, value, binding) ? ExtraText(c, value, binding) : "out of range";
        // The blend starts from the curve's own colour even for Max SPL; the reference's binding
        // limit shows only as a name in the text.
        lines.push_back({caption + " (ref): " + values, BlendTowardBackground(ExtraCurveColor(c), white_bkgd)});
    }
}

}  // namespace

int SweepPointX(int index, GraphGeometry geometry) {
    const int width = geometry.PlotWidth();
    // Index 0 falls on PlotLeft() and the last index on PlotLeft() + PlotWidth(). The cast makes
    // the whole product and quotient floating point, so the rounding happens once, at the end.
    return geometry.PlotLeft() + RoundClamped(static_cast<double>(width) * index / kLastIndex, 0, width);
}

int SweepIndexAt(int x, int y, GraphGeometry geometry) {
    const GraphGeometry& g = geometry;
    if (x < g.PlotLeft() || x > g.PlotRight() || y < g.PlotTop() || y > g.PlotBottom()) return -1;
    // On the narrowest plot about three points share a column; the nearest
    // point, the lowest of a column's points where several are, still lies
    // within three indices of the proportional guess.
    const int guess = (x - g.PlotLeft()) * kLastIndex / g.PlotWidth();
    int best = -1;
    int best_distance = 0;
    for (int i = std::max(0, guess - 3); i <= std::min(kLastIndex, guess + 3); ++i) {
        const int distance = std::abs(SweepPointX(i, g) - x);
        // Strictly less, so the lowest index wins a tie. On a plot 400 pixels wide, with x 100
        // pixels from its left, the guess is 250; points 249, 250 and 251 all fall on that column,
        // and 249 is returned.
        if (best < 0 || distance < best_distance) {
            best = i;
            best_distance = distance;
        }
    }
    return best;
}

std::vector<ReadoutLine> CursorReadout(const CurveStore& curves, std::int32_t freq_low, std::int32_t decades,
                                       int index, const ShownCurves& show, const TraceColors& colors,
                                       const ReferenceCurves* reference, bool white_bkgd,
                                       std::span<const Measurement> measurements, const ShownExtras& extras,
                                       const ReadoutNotes& notes) {
    std::vector<ReadoutLine> lines;
    // Must come before the index is used: the curve arrays below are read without a further check.
    if (index < 0 || index > kLastIndex) return lines;
    const double f = SweepFrequency(freq_low, decades, index);
    lines.push_back({"f = " + FormatSignificant(f, kDigits) + " Hz", GridColorsFor(white_bkgd).font});
    const auto i = static_cast<std::size_t>(index);
    for (std::size_t slot = 0; slot < kCurveCount; ++slot) {
        if (!show[slot]) continue;
        const auto c = static_cast<Curve>(slot);
        const std::string caption(QuantityOf(c).caption);
        lines.push_back({WithNote(caption + ": " + ValuesText(c, curves.amplitude[slot][i], curves.phase[slot][i]),
                                  notes.curve[slot]),
                         colors.slot[slot]});
        if (reference == nullptr) continue;
        double amplitude = 0.0, phase = 0.0;
        const std::string values =
            ReferenceAt(*reference, c, f, amplitude, phase) ? ValuesText(c, amplitude, phase) : "out of range";
        lines.push_back({caption + " (ref): " + values, BlendTowardBackground(colors.slot[slot], white_bkgd)});
    }
    AddExtraLines(lines, curves, i, f, extras, reference, white_bkgd, notes);
    // Measurements beyond kMaxMeasurements get no line, which also bounds the number passed to
    // MeasurementColor.
    for (std::size_t k = 0; k < measurements.size() && k < kMaxMeasurements; ++k) {
        lines.push_back({MeasurementText(measurements[k], f), MeasurementColor(k)});
    }
    return lines;
}

std::string ReadoutText(const std::vector<ReadoutLine>& lines) {
    std::string text;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (k > 0) text += '\n';
        text += lines[k].text;
    }
    return text;
}

CursorArea CursorAreaFor(Canvas& canvas, int index, const std::vector<ReadoutLine>& lines, GraphGeometry geometry) {
    const GraphGeometry& g = geometry;
    CursorArea area;
    // An index outside the sweep is moved to the nearest plot edge, so the line's area stays
    // inside the plot.
    const int x = SweepPointX(std::clamp(index, 0, kLastIndex), g);
    // One more than the plot height, because the line covers both its end rows.
    area.line = {x, g.PlotTop(), 1, g.PlotHeight() + 1};
    if (lines.empty()) return area;
    int text_width = 0;
    // The widest line sizes the box, so the same canvas, with the same font, has to be used for
    // measuring and for drawing.
    for (const ReadoutLine& l : lines) text_width = std::max(text_width, canvas.TextWidth(l.text));
    const int width = text_width + 2 * kBoxInset;
    const int height = canvas.TextHeight() * static_cast<int>(lines.size()) + 2 * kBoxInset;
    // Multiplying by 3 avoids a truncating division. On a plot 400 pixels wide, 133 pixels from
    // the left gives 399 and puts the box on the right; 134 gives 402 and puts it on the left.
    const bool cursor_in_left_third = 3 * (x - g.PlotLeft()) < g.PlotWidth();
    const int left =
        cursor_in_left_third ? g.PlotRight() - kCursorBoxMargin + 1 - width : g.PlotLeft() + kCursorBoxMargin;
    area.box = {left, g.PlotTop() + kCursorBoxMargin, width, height};
    return area;
}

CursorArea DrawCursor(Canvas& canvas, int index, const std::vector<ReadoutLine>& lines, bool white_bkgd,
                      GraphGeometry geometry) {
    const GridColors grid = GridColorsFor(white_bkgd);
    const CursorArea area = CursorAreaFor(canvas, index, lines, geometry);
    // With a Clear pen the cursor line would not be drawn and the box would have no frame. The pen
    // width is not set here: the one-pixel line relies on finding it at 1, as DrawExtraCurves
    // leaves it.
    canvas.SetPenStyle(PenStyle::Solid);
    canvas.SetPenColor(kCursorLineColor);
    canvas.MoveTo(area.line.x, geometry.PlotTop());
    canvas.LineTo(area.line.x, geometry.PlotBottom());
    if (lines.empty()) return area;

    const PixelArea& box = area.box;
    canvas.SetPenColor(grid.pen);
    canvas.SetBrushColor(grid.brush);
    // Rectangle leaves out its right and bottom bounds, so position plus size fills exactly the
    // box's area.
    canvas.Rectangle(box.x, box.y, box.x + box.width, box.y + box.height);
    const int line_height = canvas.TextHeight();
    for (std::size_t k = 0; k < lines.size(); ++k) {
        canvas.SetFontColor(lines[k].color);
        canvas.TextOut(box.x + kBoxInset, box.y + kBoxInset + line_height * static_cast<int>(k), lines[k].text);
    }
    return area;
}

}  // namespace korvanel
