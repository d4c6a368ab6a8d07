#include "core/graph/scale_fit.h"

#include <algorithm>
#include <cmath>

namespace korvanel {

bool FitAmplitudeScale(double low, double high, std::int32_t n_divs, AmplitudeFit& fit) {
    if (!std::isfinite(low) || !std::isfinite(high) || low > high || n_divs < 1) return false;
    const ScaleControlInfo& per_div = ScaleControls()[static_cast<std::size_t>(ScaleControl::AmplitudePerDiv)];
    const ScaleControlInfo& offset = ScaleControls()[static_cast<std::size_t>(ScaleControl::AmplitudeOffset)];
    // The plot shows -offset * per_div at its bottom to (n_divs - offset) * per_div at its top, so
    // both bounds lie on it for offsets from ceil(-low / per_div) to floor(n_divs - high / per_div).
    std::int16_t widest = per_div.min;
    std::int32_t widest_value = 0;
    for (std::int16_t p = per_div.min; p <= per_div.max; ++p) {
        const std::int32_t value = PerDivValue(ScaleControl::AmplitudePerDiv, p);
        if (value <= 0) continue;
        if (value > widest_value) widest = p, widest_value = value;
        const double first = std::max<double>(std::ceil(-low / value), offset.min);
        const double last = std::min<double>(std::floor(n_divs - high / value), offset.max);
        if (first > last) continue;
        // The values' middle in the plot's middle: offset = n_divs / 2 - middle / per_div.
        const double centred = std::floor(n_divs / 2.0 - (low + high) / 2.0 / value + 0.5);
        fit = {p, static_cast<std::int16_t>(std::clamp(centred, first, last))};
        return true;
    }
    if (widest_value <= 0) return false;
    const double centred = std::floor(n_divs / 2.0 - (low + high) / 2.0 / widest_value + 0.5);
    fit = {widest, static_cast<std::int16_t>(std::clamp<double>(centred, offset.min, offset.max))};
    return true;
}

}  // namespace korvanel
