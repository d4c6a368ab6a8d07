#pragma once
#include <cstdint>

#include "core/graph/graph_scales.h"

// "Fit Scale to Curves": the amplitude scale's Per Div and Offset set to
// positions their up-downs can stand at, so that every shown value lies on
// the plot, as finely as that allows.
namespace korvanel {

struct AmplitudeFit {
    std::int16_t per_div_position = 0;
    std::int16_t offset_position = 0;
    bool operator==(const AmplitudeFit&) const = default;
};

// For values from `low` to `high` (graph units) on `n_divs` divisions: the
// smallest Per Div among its up-down's positions for which an Offset among
// its positions puts both inside the plot, edges included, and of those
// Offsets the one that centres the values best (halves rounded up).
// When no Per Div fits, the largest, with the Offset nearest to fitting.
// False, and `fit` untouched, for a non-finite bound, low above high or
// fewer than 1 division.
bool FitAmplitudeScale(double low, double high, std::int32_t n_divs, AmplitudeFit& fit);

}  // namespace korvanel
