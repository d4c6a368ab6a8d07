/*
 * Decodes packed sRGB colours to linear light, then derives a luminance for the contrast ratio or
 * CIELAB coordinates for the colour difference. Both results are the same with the arguments
 * swapped.
 */
#include "core/graph/color_metrics.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace korvanel {

namespace {

double Linear(std::uint8_t channel) {
    const double c = channel / 255.0;
    // Channel 10 (0.0392) still takes the straight piece, channel 11 (0.0431) the power.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

std::array<double, 3> LinearRgb(Color c) { return {Linear(RedOf(c)), Linear(GreenOf(c)), Linear(BlueOf(c))}; }

double Luminance(Color c) {
    const auto [r, g, b] = LinearRgb(c);
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

double LabF(double t) {
    constexpr double kDelta = 6.0 / 29.0;
    // Near black the cube root's slope would grow without bound; a straight line replaces it below
    // (6/29)^3, about 0.0089.
    return t > kDelta * kDelta * kDelta ? std::cbrt(t) : t / (3.0 * kDelta * kDelta) + 4.0 / 29.0;
}

std::array<double, 3> Lab(Color c) {
    const auto [r, g, b] = LinearRgb(c);
    // XYZ relative to the D65 white point.
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    return {116.0 * LabF(y) - 16.0, 500.0 * (LabF(x) - LabF(y)), 200.0 * (LabF(y) - LabF(z))};
}

}  // namespace

double ColorDifference(Color a, Color b) {
    const auto la = Lab(a), lb = Lab(b);
    return std::hypot(la[0] - lb[0], la[1] - lb[1], la[2] - lb[2]);
}

double ContrastRatio(Color a, Color b) {
    const double la = Luminance(a), lb = Luminance(b);
    // The 0.05 keeps black from dividing by zero: white on black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace korvanel
