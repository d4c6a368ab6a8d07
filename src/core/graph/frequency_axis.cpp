#include "core/graph/frequency_axis.h"

#include <algorithm>
#include <cmath>

#include "core/graph/rounding.h"
#include "core/model/curve_store.h"
#include "core/model/math_helpers.h"

namespace korvanel {

namespace {

constexpr double kLastIndex = static_cast<double>(kSweepPoints - 1);

}  // namespace

double AxisStep(double f, std::int32_t freq_low, std::int32_t decades) {
    const double step = Log10(f / freq_low) / decades * kLastIndex;
    const double whole = std::round(step);
    // Whatever rounding log10 of a computed frequency brings.
    return std::fabs(step - whole) < 1e-7 ? whole : step;
}

bool AxisPixel(double step, double value, std::int32_t shift, std::int32_t span, int& x, int& y,
               GraphGeometry geometry) {
    // Scaled and limited in floating point: no value, however large, reaches
    // an integer conversion it does not fit.
    const int width = geometry.PlotWidth(), height = geometry.PlotHeight();
    const double scaled = (shift + value) / span * height;
    if (!(step >= 0.0 && step <= kLastIndex) || std::isnan(scaled)) return false;
    x = geometry.PlotLeft() + RoundClamped(width * step / kLastIndex, 0, width);
    y = geometry.PlotBottom() - RoundClamped(scaled, 0, height);
    return true;
}

bool FindLogPosition(std::span<const double> freq, double f, LogPosition& at) {
    if (freq.empty() || !std::isfinite(f) || !(f >= freq.front() && f <= freq.back())) return false;
    // The lower neighbour of f, or f itself; then the upper one exists, as f
    // lies inside the range.
    at.lo = static_cast<std::size_t>(std::upper_bound(freq.begin(), freq.end(), f) - freq.begin()) - 1;
    at.t = freq[at.lo] == f ? 0.0
                            : (Log10(f) - Log10(freq[at.lo])) / (Log10(freq[at.lo + 1]) - Log10(freq[at.lo]));
    return true;
}

double ValueAt(std::span<const double> values, const LogPosition& at) {
    if (at.t == 0.0) return values[at.lo];
    // Weighted, not a + t (b - a): next to an infinite sample that gives
    // the infinity rather than inf - inf.
    return (1.0 - at.t) * values[at.lo] + at.t * values[at.lo + 1];
}

double PhaseAt(std::span<const double> phases, const LogPosition& at) {
    const double linear = ValueAt(phases, at);
    if (at.t == 0.0) return linear;
    const double a = phases[at.lo];
    const double difference = phases[at.lo + 1] - a;
    if (!std::isfinite(difference)) return linear;
    // Into (-180, 180]: std::remainder gives [-180, 180], exactly.
    const auto wrap = [](double degrees) {
        const double w = std::remainder(degrees, 360.0);
        return w == -180.0 ? 180.0 : w;
    };
    const double step = wrap(difference);
    return step == difference ? linear : wrap(a + at.t * step);
}

}  // namespace korvanel
