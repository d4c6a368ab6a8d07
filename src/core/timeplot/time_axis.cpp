#include "core/timeplot/time_axis.h"

#include <cmath>

#include "core/text/number_text.h"

namespace korvanel {

double RoundUp125(double v) {
    if (!(v > 0.0) || !std::isfinite(v)) return 1.0;
    const double decade = std::pow(10.0, std::floor(std::log10(v)));
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        // A value a rounding error above a step still takes that step.
        if (m * decade >= v * (1.0 - 1e-12)) return m * decade;
    }
    return 10.0 * decade;
}

TimeAxis MakeTimeAxis(double end, int width, int min_spacing) {
    TimeAxis axis;
    axis.end = end > 0.0 && std::isfinite(end) ? end : 0.0;
    if (axis.end == 0.0 || width <= 1) {
        axis.step = 0.0;
        axis.ticks.push_back({0.0, "0 s"});
        return axis;
    }
    const double max_ticks = std::max(1.0, static_cast<double>(width - 1) / std::max(min_spacing, 1));
    axis.step = RoundUp125(axis.end / max_ticks);
    // A run of a second or more reads in seconds, a shorter one in ms.
    const bool ms = axis.end < 1.0;
    const double scale = ms ? 1000.0 : 1.0;
    const char* unit = ms ? " ms" : " s";
    const auto count = static_cast<long long>(std::floor(axis.end / axis.step * (1.0 + 1e-12)));
    for (long long k = 0; k <= count; ++k) {
        const double t = static_cast<double>(k) * axis.step;
        // Rounded to the micro-unit, so that 3 x 0.1 s reads "300 ms", not
        // the last digit of its binary product.
        const double shown = std::round(t * scale * 1e6) / 1e6;
        axis.ticks.push_back({t, FormatShortest(shown) + unit});
    }
    return axis;
}

}  // namespace korvanel
