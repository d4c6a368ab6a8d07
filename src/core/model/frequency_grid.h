#pragma once
#include <cstdint>

#include "core/model/curve_store.h"

// The 1001 sweep frequencies of one range, kept between sweeps: the range
// changes far less often than the parameters, and the grid costs 1001
// calls of exp.
namespace korvanel {

// Frequency of sweep point i: freq_low * 10^(i * decade_count / 1000).
double SweepFrequency(std::int32_t freq_low, std::int32_t decade_count, int i);

class FrequencyGrid {
public:
    // The grid of the range, computed again only when the range differs from
    // the one of the previous call.
    const Samples& For(std::int32_t freq_low, std::int32_t decade_count);
    // The grid of the last call.
    const Samples& Current() const { return freq_; }

private:
    Samples freq_{};
    std::int32_t freq_low_ = 0;
    std::int32_t decade_count_ = 0;
    bool filled_ = false;
};

}  // namespace korvanel
