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
// Every point of every trace goes through here, so it rounds without a call
// into the maths library: v lies within the int32 range once limited, the
// conversion cuts toward zero, and v minus its whole part is exact.
inline std::int32_t RoundClamped(double v, std::int32_t lo, std::int32_t hi) {
    if (!(v > lo)) return lo;
    if (!(v < hi)) return hi;
    const auto whole = static_cast<std::int32_t>(v);
    const double rest = v - whole;
    const bool odd = (whole & 1) != 0;
    if (rest > 0.5 || (rest == 0.5 && odd)) return whole + 1;
    if (rest < -0.5 || (rest == -0.5 && odd)) return whole - 1;
    return whole;
}

}  // namespace korvanel
