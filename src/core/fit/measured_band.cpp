#include "core/fit/measured_band.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/model/math_helpers.h"

namespace korvanel {

namespace {

// How far the peak must rise over the ground on both sides of it: a
// resonance rises by Zmax / Re, 1.5 and more for any driver, while the noise
// of a measurement makes bumps of a few per cent.
constexpr double kMinPeakRise = 1.1;

bool CheckData(const ImpedanceData& data, std::string& error) {
    const std::size_t n = data.freq.size();
    if (data.magnitude.size() != n) {
        error = "the impedance data has " + std::to_string(n) + " frequencies but " +
                std::to_string(data.magnitude.size()) + " magnitudes";
        return false;
    }
    if (!data.phase_deg.empty() && data.phase_deg.size() != n) {
        error = "the impedance data has " + std::to_string(n) + " frequencies but " +
                std::to_string(data.phase_deg.size()) + " phases";
        return false;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (!std::isfinite(data.freq[i]) || data.freq[i] <= 0 || (i > 0 && data.freq[i] <= data.freq[i - 1])) {
            error = "the frequencies of the impedance data must be positive, finite and increasing";
            return false;
        }
        if (!std::isfinite(data.magnitude[i]) || data.magnitude[i] <= 0) {
            error = "the magnitudes of the impedance data must be positive and finite";
            return false;
        }
        if (!data.phase_deg.empty() && !std::isfinite(data.phase_deg[i])) {
            error = "the phases of the impedance data must be finite";
            return false;
        }
    }
    return true;
}

// The resonance is the point that stands highest over the lower of the
// lowest magnitudes on either side of it. Not simply the largest magnitude:
// over a wide band the voice coil's rise often ends higher than the peak.
bool FindPeak(const std::vector<double>& magnitude, std::size_t& peak) {
    const std::size_t n = magnitude.size();
    std::vector<double> low_above(n);  // the lowest magnitude after each point
    low_above[n - 1] = std::numeric_limits<double>::infinity();
    for (std::size_t i = n - 1; i > 0; --i) low_above[i - 1] = std::min(low_above[i], magnitude[i]);
    double low_below = magnitude[0];
    double best = 0;
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const double rise = magnitude[i] / std::max(low_below, low_above[i]);
        if (rise > best) {
            best = rise;
            peak = i;
        }
        low_below = std::min(low_below, magnitude[i]);
    }
    return best >= kMinPeakRise;
}

}  // namespace

bool SelectBand(const ImpedanceData& data, const FitBand& band, MeasuredBand& out, std::string& error) {
    if (!CheckData(data, error)) return false;
    if (!(band.low < band.high)) {
        error = "the low end of the fit band must lie below its high end";
        return false;
    }
    out = MeasuredBand{};
    const bool phase = !data.phase_deg.empty();
    for (std::size_t i = 0; i < data.freq.size(); ++i) {
        const double f = data.freq[i];
        if (f < band.low || f > band.high) continue;
        out.freq.push_back(f);
        out.magnitude.push_back(data.magnitude[i]);
        if (phase) out.z.push_back(std::polar(data.magnitude[i], data.phase_deg[i] / 180.0 * kPi));
    }
    const std::size_t n = out.Size();
    if (n == 0) {
        error = "the fit band holds no measurement points";
        return false;
    }
    if (n < kMinFitPoints) {
        error = "the fit band holds " + std::to_string(n) + " measurement points; the fit needs at least " +
                std::to_string(kMinFitPoints);
        return false;
    }
    if (!FindPeak(out.magnitude, out.peak)) {
        error = "the impedance has no resonance peak inside the fit band";
        return false;
    }
    return true;
}

}  // namespace korvanel
