#pragma once
#include <cmath>
#include <cstdint>

// Rounding of drawing coordinates. The graph rounds to the nearest integer
// with ties to even, whatever rounding mode the floating-point environment
// happens to be in, so it does not use nearbyint/rint.
namespace korvanel {

inline double RoundHalfEven(double v) {
    const double r = std::round(v);  // ties away from zero
    if (std::fabs(r - v) == 0.5 && std::fmod(r, 2.0) != 0.0) return r - std::copysign(1.0, v);
    return r;
}

// Rounds v half-to-even and limits it to lo .. hi before converting, so that
// no value (infinities included) reaches an out-of-range conversion. NaN is
// the caller's to handle; here it gives lo.
inline std::int32_t RoundClamped(double v, std::int32_t lo, std::int32_t hi) {
    if (!(v > lo)) return lo;
    if (!(v < hi)) return hi;
    return static_cast<std::int32_t>(RoundHalfEven(v));
}

}  // namespace korvanel
