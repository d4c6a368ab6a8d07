/*
 * Walks the whole frequency grid to count the points inside a closed band, and turns that count
 * into a verdict on the band.
 */
#include "core/model/sweep_band.h"

#include "core/model/curve_store.h"
#include "core/model/frequency_grid.h"

namespace korvanel {

std::size_t SweepPointsInBand(const SweepSettings& settings, double low, double high) {
    std::size_t points = 0;
    for (std::size_t i = 0; i < kSweepPoints; ++i) {
        // The very frequencies the sweep takes, so the count is the sweep's.
        const double f = SweepFrequency(settings.freq_low, settings.decade_count, static_cast<int>(i));
        if (f >= low && f <= high) ++points;
    }
    return points;
}

SweepBandFault FindSweepBandFault(const SweepSettings& settings, double low, double high) {
    // Negated so that a NaN limit, which makes the comparison false, is refused here as well.
    if (!(low < high)) return SweepBandFault::Reversed;
    return SweepPointsInBand(settings, low, high) == 0 ? SweepBandFault::NoSweepPoint : SweepBandFault::None;
}

}  // namespace korvanel
