/*
 * Computes the logarithmically spaced sweep frequencies and reuses the stored ones while the range
 * stays the same.
 */
#include "core/model/frequency_grid.h"

#include "core/model/math_helpers.h"

namespace korvanel {

double SweepFrequency(std::int32_t freq_low, std::int32_t decade_count, int i) {
    // For i = 500 and 3 decades, 1500 / 1000 gives an exponent of 1.5.
    const std::int64_t steps = static_cast<std::int64_t>(i) * decade_count;
    return static_cast<double>(freq_low) * PowerOfTen(static_cast<double>(steps) / 1000.0);
}

// The reference stays bound to the member array, so a call with another range changes its
// contents.
const Samples& FrequencyGrid::For(std::int32_t freq_low, std::int32_t decade_count) {
    if (!filled_ || freq_low != freq_low_ || decade_count != decade_count_) {
        for (std::size_t i = 0; i < kSweepPoints; ++i) {
            freq_[i] = SweepFrequency(freq_low, decade_count, static_cast<int>(i));
        }
        freq_low_ = freq_low;
        decade_count_ = decade_count;
        filled_ = true;
    }
    return freq_;
}

}  // namespace korvanel
