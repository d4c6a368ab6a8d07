#pragma once
#include <complex>
#include <cstddef>
#include <string>
#include <vector>

#include "core/fit/impedance_data.h"

namespace korvanel {

// The measurement points inside the fit band, checked and ready to fit.
struct MeasuredBand {
    std::vector<double> freq;                // Hz
    std::vector<double> magnitude;           // ohms
    std::vector<std::complex<double>> z;     // empty when the data has no phase
    std::size_t peak = 0;                    // the resonance peak, inside the band

    bool HasPhase() const { return !z.empty(); }
    std::size_t Size() const { return freq.size(); }
};

// The fit needs this many points in the band.
inline constexpr std::size_t kMinFitPoints = 10;

// Checks the data and the band and takes the points of the band (ends
// included). Refuses, with a one-line message in `error`, sizes that
// disagree, frequencies that are not positive and increasing, magnitudes
// that are not positive, values that are not finite, a band whose low end is
// not below its high end, fewer than kMinFitPoints points in the band, and a
// band without a resonance peak. The peak is the point inside the band that
// rises the most over the lowest magnitudes on both sides of it, and it must
// rise by at least 10 %: a band that only falls, only rises, or falls and
// rises again has none.
bool SelectBand(const ImpedanceData& data, const FitBand& band, MeasuredBand& out, std::string& error);

}  // namespace korvanel
