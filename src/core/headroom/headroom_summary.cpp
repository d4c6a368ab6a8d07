/*
 * Reduces the per-point curves to band figures in two passes: the first finds the Max SPL extremes
 * and the lowest Max Input, the second shifts the Spl curve to that input and takes its peak.
 */
#include "core/headroom/headroom_summary.h"

#include <cmath>

#include "core/model/math_helpers.h"

namespace korvanel {

HeadroomSummary SummarizeHeadroom(const CurveStore& curves, const Samples& freq, double band_low, double band_high,
                                  double input_level) {
    HeadroomSummary s;
    const Samples& max_spl = curves.extra.Amp(ExtraCurve::MaxSpl);
    const Samples& max_input = curves.extra.Amp(ExtraCurve::MaxInput);
    const Samples& spl = curves.Amp(Curve::Spl);
    if (!curves.extra.headroom) return s;
    double lowest_input_db = 0.0;
    for (std::size_t i = 0; i < kSweepPoints; ++i) {
        // The negated range test also skips a NaN frequency.
        if (!(freq[i] >= band_low && freq[i] <= band_high) || !std::isfinite(max_spl[i])) continue;
        if (!s.any || max_spl[i] < s.max_spl_min) {
            s.max_spl_min = max_spl[i];
            s.max_spl_min_f = freq[i];
            s.max_spl_min_limit = curves.extra.binding[i];
        }
        if (!s.any || max_spl[i] > s.max_spl_max) s.max_spl_max = max_spl[i];
        // Searched separately because Max Input lacks the Spl term, so its minimum can lie at
        // another frequency.
        if (!s.any || max_input[i] < lowest_input_db) {
            lowest_input_db = max_input[i];
            s.sweep_limit = curves.extra.binding[i];
            s.sweep_limit_f = freq[i];
        }
        // Set after the three tests, which use it to accept the first point whatever its sign.
        s.any = true;
    }
    if (!s.any) return s;
    s.sweep_input = PowerOfTen(lowest_input_db / 20.0);
    // Every level moves with the input: at sweep_input the Spl is
    // 20 log10(sweep_input / input_level) dB from where it was computed.
    const double shift = lowest_input_db - 20.0 * Log10(input_level);
    bool first = true;
    for (std::size_t i = 0; i < kSweepPoints; ++i) {
        // Points where nothing limits count here, unlike in the first pass: they still play at
        // sweep_input.
        if (!(freq[i] >= band_low && freq[i] <= band_high) || std::isnan(spl[i])) continue;
        if (first || spl[i] + shift > s.sweep_spl_max) s.sweep_spl_max = spl[i] + shift;
        first = false;
    }
    return s;
}

}  // namespace korvanel
