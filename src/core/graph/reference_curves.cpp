/*
 * Keeps a copy of a design's curves for comparison, draws it faded on the axis now in force, and
 * reads single values from it. The copy is stored with the frequency of each sample, and both
 * drawing and reading go by that table instead of the live sweep range. Drawing converts the table
 * to axis steps once, then passes the shown curves one by one to a helper that places the points
 * and breaks the line.
 */
#include "core/graph/reference_curves.h"

#include <algorithm>
#include <span>

#include "core/graph/extra_traces.h"
#include "core/graph/frequency_axis.h"
#include "core/graph/phase_wrap.h"
#include "core/model/frequency_grid.h"

namespace korvanel {

namespace {

void DrawReferenceTrace(Canvas& canvas, std::int32_t shift, std::int32_t span, const std::array<double, kSweepPoints>& x_step,
                        Color color, std::span<const double> trace, bool dashed, const GraphGeometry& geometry) {
    canvas.SetPenColor(color);
    canvas.SetPenStyle(PenStyle::Solid);
    PenStyle style = PenStyle::Solid;
    bool pen_down = false;  // the previous sample was drawn
    for (std::size_t i = 0; i < trace.size(); ++i) {
        // Index 0 toggles as well, so a dashed trace has a clear pen for samples 0 to 9, a solid
        // one for 10 to 19, and so on. The toggle comes before the axis test, so points off the
        // axis still advance the pattern.
        if (dashed && i % 10 == 0) {
            style = style == PenStyle::Solid ? PenStyle::Clear : PenStyle::Solid;
            canvas.SetPenStyle(style);
        }
        int x = 0, y = 0;
        if (!AxisPixel(x_step[i], trace[i], shift, span, x, y, geometry)) {
            pen_down = false;
            continue;
        }
        // pen_down implies that an earlier sample was placed, so i - 1 is valid here. At a wrap
        // the pen moves without a line but stays down, and the next sample joins on from there.
        if (pen_down && !(dashed && PhaseWraps(trace[i - 1], trace[i]))) {
            canvas.LineTo(x, y);
        } else {
            canvas.MoveTo(x, y);
            pen_down = true;
        }
    }
}

}  // namespace

std::unique_ptr<ReferenceCurves> HoldReference(const CurveStore& curves, const SweepSettings& settings,
                                               std::string name) {
    auto ref = std::make_unique<ReferenceCurves>();
    ref->curves = curves;
    for (std::size_t i = 0; i < kSweepPoints; ++i) {
        ref->freq[i] = SweepFrequency(settings.freq_low, settings.decade_count, static_cast<int>(i));
    }
    ref->settings = settings;
    ref->name = std::move(name);
    return ref;
}

Color BlendTowardBackground(Color c, bool white_bkgd) {
    const std::uint32_t bg = white_bkgd ? 255u : 0u;
    // A channel of 100 on white gives (100 + 255 + 1) / 2 = 178. With channels of 0 to 255 the
    // result stays within 255, so the shifts below cannot spill into a neighbouring channel.
    const auto half = [bg](std::uint32_t v) { return (v + bg + 1u) / 2u; };
    return half(RedOf(c)) | (half(GreenOf(c)) << 8) | (half(BlueOf(c)) << 16);
}

void DrawReference(Canvas& canvas, const GraphScales& scales, const ReferenceCurves& ref, std::int32_t freq_low,
                   std::int32_t decades, const ShownCurves& show, const TraceColors& colors,
                   const ShownExtras& extras, GraphGeometry geometry) {
    // The axis position divides by both numbers, so zero or negative values leave no axis to draw
    // on.
    if (decades < 1 || freq_low < 1) return;
    const auto any = [](auto flags) { return std::any_of(flags.begin(), flags.end(), [](bool s) { return s; }); };
    if (!any(show) && !any(extras)) return;
    std::array<double, kSweepPoints> x_step{};
    for (std::size_t i = 0; i < kSweepPoints; ++i) x_step[i] = AxisStep(ref.freq[i], freq_low, decades);
    for (std::size_t slot = 0; slot < kCurveCount; ++slot) {
        if (!show[slot]) continue;
        const Color color = BlendTowardBackground(colors.slot[slot], scales.WhiteBkgd());
        DrawReferenceTrace(canvas, scales.AmplitudeShift(), scales.AmplitudeSpan(), x_step, color,
                           ref.curves.amplitude[slot], false, geometry);
        DrawReferenceTrace(canvas, scales.PhaseShift(), scales.PhaseSpan(), x_step, color, ref.curves.phase[slot],
                           true, geometry);
    }
    canvas.SetPenWidth(2);
    for (const ExtraCurveInfo& info : ExtraCurveInfos()) {
        if (!extras[static_cast<std::size_t>(info.id)] || !ref.curves.extra.Available(info.id)) continue;
        const Color color = BlendTowardBackground(ExtraCurveColor(info.id), scales.WhiteBkgd());
        DrawReferenceTrace(canvas, scales.AmplitudeShift(), scales.AmplitudeSpan(), x_step, color,
                           ref.curves.extra.Amp(info.id), false, geometry);
    }
    canvas.SetPenWidth(1);
}

bool ReferenceAt(const ReferenceCurves& ref, Curve c, double f, double& amplitude, double& phase) {
    LogPosition at;
    if (!FindLogPosition(ref.freq, f, at)) return false;
    amplitude = ValueAt(ref.curves.Amp(c), at);
    phase = PhaseAt(ref.curves.Phase(c), at);
    return true;
}

bool ReferenceExtraAt(const ReferenceCurves& ref, ExtraCurve c, double f, double& value, std::uint8_t& binding) {
    if (!ref.curves.extra.Available(c)) return false;
    LogPosition at;
    if (!FindLogPosition(ref.freq, f, at)) return false;
    value = ValueAt(ref.curves.extra.Amp(c), at);
    // A limit is a code that cannot be interpolated like the value, so one sample's is taken
    // whole: with lo at 10, t = 0.49 reads index 10 and t = 0.5 reads 11.
    binding = ref.curves.extra.binding[at.t < 0.5 ? at.lo : at.lo + 1];
    return true;
}

}  // namespace korvanel
