#pragma once
#include <cmath>

#include "core/model/complex.h"

// Real and complex helpers of the circuit model and the log axis. Each follows
// its defining formula step by step; none guards against degenerate input
// except where noted, so infinities and NaNs pass through. Inline because the
// sweep calls them a few dozen times per point.
namespace korvanel {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kLn10 = 2.30258509299404568402;  // ln(10) to double precision

inline double Log10(double x) { return std::log(x) / kLn10; }
inline double PowerOfTen(double x) { return std::exp(x * kLn10); }  // exactly 1 at 0
inline double RadToDeg(double x) { return x / kPi * 180.0; }
inline double ParallelReal(double a, double b) { return a * b / (a + b); }

inline Complex ImpedanceL(double l, double f) { return {0.0, 2.0 * kPi * f * l}; }

// A capacitance of 0 (or a frequency of 0) is a short circuit, not an open one.
inline Complex ImpedanceC(double c, double f) {
    if (c == 0.0) return {0.0, 0.0};
    if (f == 0.0) return {0.0, 0.0};
    return {0.0, -1.0 / (2.0 * kPi * f * c)};
}

inline double Magnitude(Complex z) { return std::sqrt(z.re * z.re + z.im * z.im); }
inline double MagnitudeDb(Complex z) { return 20.0 * Log10(Magnitude(z)); }
inline double PhaseDeg(Complex z) { return RadToDeg(std::atan2(z.im, z.re)); }

inline Complex Parallel(Complex a, Complex b) { return (a * b) / (a + b); }

inline Complex ParallelR(Complex z, double r) {
    const Complex sum{r + z.re, z.im};
    const Complex product{r * z.re, r * z.im};
    return product / sum;
}

// z / (j 2 pi f) into dest; with f = 0 dest keeps what it held.
inline void DivJOmega(Complex z, double f, Complex& dest) {
    if (f == 0.0) return;
    const double w = 2.0 * kPi * f;
    dest = {z.im / w, -z.re / w};
}

}  // namespace korvanel
