#pragma once
#include <cstddef>

#include "core/model/frequency_range.h"

// A band of frequencies over a sweep: what the yield, the sensitivities, the
// headroom and the optimisation are taken over. A result over a band that
// holds no sweep point is made of nothing (a yield of 1, a headroom of +Inf,
// every sensitivity 0), so such a band is refused before anything runs.
namespace korvanel {

enum class SweepBandFault {
    None,
    Reversed,      // low >= high, or a limit that is not a number
    NoSweepPoint,  // no sweep point f with low <= f <= high
};

// The sweep points of `settings`' range with low <= f <= high.
std::size_t SweepPointsInBand(const SweepSettings& settings, double low, double high);

// Why low-high is no band over the sweep of `settings`, reversed first.
SweepBandFault FindSweepBandFault(const SweepSettings& settings, double low, double high);

}  // namespace korvanel
