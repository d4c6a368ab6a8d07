#include "core/graph/reference_curves.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "core/graph/graph_geometry.h"
#include "core/graph/rounding.h"
#include "core/model/frequency_grid.h"
#include "core/model/math_helpers.h"

namespace korvanel {

namespace {

using namespace graph;

constexpr double kLastIndex = static_cast<double>(kSweepPoints - 1);

// Where frequency f sits on the axis, in sweep steps (0 .. 1000 inside it).
// Positions within a hair of a whole step are that step: a reference held at
// the current range then lands exactly on the live trace's columns, whatever
// rounding log10 of a computed frequency brings.
double AxisStep(double f, std::int32_t freq_low, std::int32_t decades) {
    const double step = Log10(f / freq_low) / decades * kLastIndex;
    const double whole = std::round(step);
    return std::fabs(step - whole) < 1e-7 ? whole : step;
}

void DrawReferenceTrace(Canvas& canvas, std::int32_t shift, std::int32_t span, const std::array<double, kSweepPoints>& x_step,
                        Color color, std::span<const double> trace, bool dashed) {
    canvas.SetPenColor(color);
    canvas.SetPenStyle(PenStyle::Solid);
    PenStyle style = PenStyle::Solid;
    bool pen_down = false;  // the previous sample was drawn
    for (std::size_t i = 0; i < trace.size(); ++i) {
        if (dashed && i % 10 == 0) {
            style = style == PenStyle::Solid ? PenStyle::Clear : PenStyle::Solid;
            canvas.SetPenStyle(style);
        }
        const double step = x_step[i];
        const double scaled = (shift + trace[i]) / span * kPlotHeight;
        if (!(step >= 0.0 && step <= kLastIndex) || std::isnan(scaled)) {
            pen_down = false;
            continue;
        }
        const int x = kPlotLeft + RoundClamped(kPlotWidth * step / kLastIndex, 0, kPlotWidth);
        const int y = kPlotBottom - RoundClamped(scaled, 0, kPlotHeight);
        if (pen_down) {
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
    const auto half = [bg](std::uint32_t v) { return (v + bg + 1u) / 2u; };
    return half(RedOf(c)) | (half(GreenOf(c)) << 8) | (half(BlueOf(c)) << 16);
}

void DrawReference(Canvas& canvas, const GraphScales& scales, const ReferenceCurves& ref, std::int32_t freq_low,
                   std::int32_t decades, const ShownCurves& show, const TraceColors& colors) {
    if (decades < 1 || freq_low < 1) return;
    if (std::none_of(show.begin(), show.end(), [](bool s) { return s; })) return;
    std::array<double, kSweepPoints> x_step{};
    for (std::size_t i = 0; i < kSweepPoints; ++i) x_step[i] = AxisStep(ref.freq[i], freq_low, decades);
    for (std::size_t slot = 0; slot < kCurveCount; ++slot) {
        if (!show[slot]) continue;
        const Color color = BlendTowardBackground(colors.slot[slot], scales.WhiteBkgd());
        DrawReferenceTrace(canvas, scales.AmplitudeShift(), scales.AmplitudeSpan(), x_step, color,
                           ref.curves.amplitude[slot], false);
        DrawReferenceTrace(canvas, scales.PhaseShift(), scales.PhaseSpan(), x_step, color, ref.curves.phase[slot],
                           true);
    }
}

bool ReferenceAt(const ReferenceCurves& ref, Curve c, double f, double& amplitude, double& phase) {
    if (!std::isfinite(f) || !(f >= ref.freq.front() && f <= ref.freq.back())) return false;
    const Samples& amp = ref.curves.Amp(c);
    const Samples& ph = ref.curves.Phase(c);
    // The last point at or below f: f itself, or the lower neighbour of f
    // (then the upper one exists, as f lies inside the range).
    const std::size_t lo =
        static_cast<std::size_t>(std::upper_bound(ref.freq.begin(), ref.freq.end(), f) - ref.freq.begin()) - 1;
    if (ref.freq[lo] == f) {
        amplitude = amp[lo];
        phase = ph[lo];
        return true;
    }
    const std::size_t hi = lo + 1;
    const double t = (Log10(f) - Log10(ref.freq[lo])) / (Log10(ref.freq[hi]) - Log10(ref.freq[lo]));
    // Weighted, not a + t (b - a): next to an infinite sample that gives
    // the infinity rather than inf - inf.
    amplitude = (1.0 - t) * amp[lo] + t * amp[hi];
    phase = (1.0 - t) * ph[lo] + t * ph[hi];
    return true;
}

}  // namespace korvanel
