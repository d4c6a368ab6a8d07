/*
 * Makes repeatable measurements for the fit tests. Driver texts pass through the form's fields
 * into its parameters, the sweep turns those into a curve, and noise from a fixed seed can be laid
 * over a copy. The typed values are therefore the answer a fit should return.
 */
#include "fit_fixtures.h"

#include <cmath>
#include <complex>
#include <random>

#include "core/model/math_helpers.h"
#include "core/model/sweep.h"

namespace korvanel::testing {

const std::vector<DriverTexts>& Drivers() {
    static const std::vector<DriverTexts> drivers{
        {"midrange", "50", "4.5", "5.6", "0.25", "0.8", "4", "0.6"},
        {"woofer8_high_q", "220", "4.5", "5.8", "0.9", "1.1", "25", "1.2"},
        {"woofer15_low_q", "855", "25", "5.2", "1.6", "0.25", "120", "2.5"},
    };
    return drivers;
}

SweptDriver::SweptDriver(const DriverTexts& d) {
    // Defaults come first, so they can't overwrite the driver's texts and the fields not typed
    // below still hold a value.
    form_.WriteDefaults(fields_);
    Type(InputField::Sd, d.Sd);
    Type(InputField::Bl, d.Bl);
    Type(InputField::Re, d.Re);
    Type(InputField::Le, d.Le);
    Type(InputField::Cms, d.Cms);
    Type(InputField::Mms, d.Mms);
    Type(InputField::Rms, d.Rms);
}

ImpedanceData SweptDriver::Measure(Curve c, bool with_phase) const {
    SweepSettings s;
    s.freq_low = 10;
    s.decade_count = 3;
    auto curves = std::make_unique<CurveStore>();
    SweepCurves(form_.Params(), s, *curves);
    ImpedanceData d;
    for (std::size_t i = 0; i < kSweepPoints; ++i) {
        d.freq.push_back(SweepFrequency(s.freq_low, s.decade_count, static_cast<int>(i)));
        d.magnitude.push_back(curves->Amp(c)[i]);
        // An empty phase_deg is how WithNoise recognises a measurement of magnitude alone.
        if (with_phase) d.phase_deg.push_back(curves->Phase(c)[i]);
    }
    return d;
}

ImpedanceData WithNoise(const ImpedanceData& data, double relative, unsigned seed) {
    std::mt19937 rng(seed);
    std::normal_distribution<double> noise(0.0, relative);
    ImpedanceData out = data;
    for (std::size_t i = 0; i < data.freq.size(); ++i) {
        if (data.phase_deg.empty()) {
            out.magnitude[i] *= 1.0 + noise(rng);
            continue;
        }
        // Two statements fix the order of the draws. As arguments of one call their order would be
        // unspecified, and a seed could give different data with another compiler.
        const double re = noise(rng);
        const double im = noise(rng);
        const std::complex<double> z =
            std::polar(data.magnitude[i], data.phase_deg[i] / 180.0 * kPi) * std::complex<double>(1.0 + re, im);
        out.magnitude[i] = std::abs(z);
        out.phase_deg[i] = std::arg(z) / kPi * 180.0;
    }
    return out;
}

// Expected must not be zero. A value of 97 for an expected 100 gives 0.03.
double Relative(double value, double expected) { return std::fabs(value - expected) / std::fabs(expected); }

}  // namespace korvanel::testing
