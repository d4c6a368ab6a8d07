#pragma once
#include <cstdint>

#include "core/model/curve_store.h"

// What a design's headroom comes to over a band, in a few numbers: the
// quietest and loudest Max SPL, and the one input level that stays below
// every limit at every frequency of the band, with what it plays there.
namespace korvanel {

struct HeadroomSummary {
    bool any = false;               // the band holds a sweep point with a finite Max SPL
    double max_spl_min = 0.0;       // dB
    double max_spl_min_f = 0.0;     // Hz
    std::uint8_t max_spl_min_limit = kNoBindingLimit;
    double max_spl_max = 0.0;       // dB
    double sweep_input = 0.0;       // V peak: the smallest Max Input over the band
    std::uint8_t sweep_limit = kNoBindingLimit;
    double sweep_limit_f = 0.0;     // Hz
    double sweep_spl_max = 0.0;     // dB: the highest Spl over the band at sweep_input
};

// Over the sweep points with band_low <= f <= band_high (freq: the sweep's
// frequencies), from the curves and their extra curves; `input_level` is the
// input the Spl was computed at. Ties go to the lower frequency. Points whose
// Max SPL is not finite (nothing limits there) are passed over.
HeadroomSummary SummarizeHeadroom(const CurveStore& curves, const Samples& freq, double band_low, double band_high,
                                  double input_level);

}  // namespace korvanel
