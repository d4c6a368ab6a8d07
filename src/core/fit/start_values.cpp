#include "core/fit/start_values.h"

#include <algorithm>
#include <cmath>

#include "core/model/math_helpers.h"

namespace korvanel {

namespace {

// How much larger than the comparable driver element a box element is made
// when its start value comes out non-positive.
constexpr double kLargeFactor = 1000.0;
// Le when the highest point lies no higher than Re: 1 uH.
constexpr double kSmallLe = 1e-6;

// The frequency between points i and j (adjacent) where the magnitude
// crosses `level`, interpolated linearly in log f.
double Crossing(const MeasuredBand& b, std::size_t i, std::size_t j, double level) {
    const double t = (level - b.magnitude[i]) / (b.magnitude[j] - b.magnitude[i]);
    return std::exp(std::log(b.freq[i]) + t * (std::log(b.freq[j]) - std::log(b.freq[i])));
}

struct Peak {
    double re, fs, zmax, qms;
};

Peak ReadPeak(const MeasuredBand& b) {
    const std::size_t p = b.peak;
    Peak k;
    k.re = *std::min_element(b.magnitude.begin(), b.magnitude.begin() + static_cast<std::ptrdiff_t>(p));
    k.fs = b.freq[p];
    k.zmax = b.magnitude[p];
    const double level = std::sqrt(k.zmax * k.re);
    double f1 = 0, f2 = 0;
    for (std::size_t i = p; i > 0 && f1 == 0; --i) {
        if (b.magnitude[i - 1] <= level) f1 = Crossing(b, i - 1, i, level);
    }
    for (std::size_t i = p; i + 1 < b.Size() && f2 == 0; ++i) {
        if (b.magnitude[i + 1] <= level) f2 = Crossing(b, i, i + 1, level);
    }
    // A crossing outside the band mirrors the other one about fs in log f;
    // with neither, the peak is taken one octave wide either side.
    if (f1 == 0 && f2 == 0) {
        f1 = k.fs / 2;
        f2 = k.fs * 2;
    } else if (f1 == 0) {
        f1 = k.fs * k.fs / f2;
    } else if (f2 == 0) {
        f2 = k.fs * k.fs / f1;
    }
    const double r0 = k.zmax / k.re;
    k.qms = k.fs * std::sqrt(r0) / (f2 - f1);
    return k;
}

}  // namespace

FreeAirElements FreeAirStart(const MeasuredBand& band) {
    const Peak k = ReadPeak(band);
    const double w0 = 2.0 * kPi * k.fs;
    FreeAirElements e;
    e.Re = k.re;
    // The peak's height over Re; never zero, the peak lies above the point Re came from.
    e.Rrms = k.zmax - k.re;
    e.Cmms = k.qms / (w0 * e.Rrms);
    e.Lcms = 1.0 / (w0 * w0 * e.Cmms);
    const std::size_t last = band.Size() - 1;
    const double top = band.magnitude[last];
    const double w_top = 2.0 * kPi * band.freq[last];
    e.Le = top > k.re ? std::sqrt(top * top - k.re * k.re) / w_top : kSmallLe;
    return e;
}

BoxElements BoxStart(const MeasuredBand& band, const FreeAirElements& driver) {
    const double wc = 2.0 * kPi * band.freq[band.peak];
    // The inductance that resonates with Cmms at fc is Lcms || Lcbx; the
    // resistance at the peak is Rrms || Rrbx.
    const double total_l = 1.0 / (wc * wc * driver.Cmms);
    const double total_r = band.magnitude[band.peak] - driver.Re;
    const double inv_lcbx = 1.0 / total_l - 1.0 / driver.Lcms;
    const double inv_rrbx = 1.0 / total_r - 1.0 / driver.Rrms;
    BoxElements b;
    b.Lcbx = inv_lcbx > 0 ? 1.0 / inv_lcbx : kLargeFactor * driver.Lcms;
    b.Rrbx = total_r > 0 && inv_rrbx > 0 ? 1.0 / inv_rrbx : kLargeFactor * driver.Rrms;
    return b;
}

}  // namespace korvanel
