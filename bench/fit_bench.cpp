/*
 * Times FitFreeAir on a synthetic impedance curve that FreeAirImpedance computes from known driver
 * values, so the fit gets the same noisy data in every repetition.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>
#include <random>
#include <string>

#include "core/fit/driver_fit.h"
#include "core/model/math_helpers.h"

namespace {

// A free-air measurement of an 8-inch woofer: 1000 points log spaced from
// 10 Hz to 20 kHz, with 1 % of noise (seeded) as a real one has.
korvanel::ImpedanceData Measurement() {
    using namespace korvanel;
    FreeAirResult driver{};
    driver.Re = 5.8;
    driver.Le = 0.9e-3;
    driver.Cms = 1.1e-3;
    driver.Mms = 0.025;
    driver.Rms = 1.2;
    driver.Bl = 7.5;
    std::mt19937 rng(42);
    std::normal_distribution<double> noise(0.0, 0.01);
    ImpedanceData data;
    for (int i = 0; i < 1000; ++i) {
        // Equal steps of i give equal frequency ratios: i = 0 gives 10 Hz and i = 999 gives 10 *
        // 2000 = 20000 Hz.
        const double f = 10.0 * std::pow(2000.0, i / 999.0);
        // The factor stays near 1 + 0j, so a deviation of 0.01 shifts the magnitude by about 1 %
        // and the phase by about 0.57 degrees.
        const std::complex<double> z = FreeAirImpedance(driver, f) * std::complex<double>(1 + noise(rng), noise(rng));
        data.freq.push_back(f);
        data.magnitude.push_back(std::abs(z));
        data.phase_deg.push_back(RadToDeg(std::arg(z)));
    }
    return data;
}

void BM_FitFreeAir1000Points(benchmark::State& state) {
    using namespace korvanel;
    // Built before the loop, so that its cost stays out of the timing.
    const ImpedanceData data = Measurement();
    FreeAirResult r{};
    std::string error;
    for (auto _ : state) {
        // The 7.5 repeats the Bl set in Measurement; change both together.
        if (!FitFreeAir(data, FitBand{}, FitKeep::Bl, 7.5, 0.022, r, error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(r.fs);
    }
}
BENCHMARK(BM_FitFreeAir1000Points)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace
