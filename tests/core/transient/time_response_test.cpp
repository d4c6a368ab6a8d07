// The time responses against exact references: the closed form of the
// second-order box, the sweep's steady sine, and the same burst at another rate.
#include "core/transient/time_response.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/headroom/headroom_design.h"
#include "core/model/frequency_grid.h"
#include "core/model/math_helpers.h"

namespace korvanel {
namespace {

// Keeps every row of the signals the chain has.
struct Collect : TimeRowSink {
    std::array<std::vector<double>, kChainSignalCount> v;
    void Rows(const TimeBlock& b) override {
        for (std::size_t k = 0; k < kChainSignalCount; ++k) {
            if (b.column[k] != nullptr) v[k].insert(v[k].end(), b.column[k], b.column[k] + b.count);
        }
    }
    const std::vector<double>& operator[](ChainSignal s) const { return v[static_cast<std::size_t>(s)]; }
};

double Peak(const std::vector<double>& v) {
    double p = 0.0;
    for (double x : v) p = std::max(p, std::abs(x));
    return p;
}

ChainModel ModelOf(const ParameterSet& p, const SweepSettings& s) {
    ChainFunctions f;
    std::string error;
    EXPECT_TRUE(BuildChainFunctions(p, s, f, error)) << error;
    return BuildChainModel(f);
}

Collect Simulate(const ChainModel& m, const TimeInput& in) {
    Collect c;
    EXPECT_TRUE(RunTimeResponse(m, in, c));
    return c;
}

TEST(TimeResponse, SecondOrderBoxFollowsItsClosedFormStepResponse) {
    testing::HeadroomDesign d;
    d.form.UpdateCompensatorValues();
    ParameterSet p = d.P();
    p.Le = 0.0;
    // m x'' + R x' + k x = Bl V / Re, from rest.
    const double m = p.Mms, k = 1.0 / p.Cms + 1.0 / p.Cbx, r = p.Rms + p.Rbx + p.Bl * p.Bl / p.Re;
    const double force = p.Bl * p.InputLevel / p.Re;
    const double w0 = std::sqrt(k / m), zeta = r / (2.0 * std::sqrt(k * m));
    ASSERT_LT(zeta, 1.0);
    const double wd = w0 * std::sqrt(1.0 - zeta * zeta);
    TimeInput in;
    in.rate = 8000.0;
    in.rows = 4001;
    const Collect c = Simulate(ModelOf(p, SettingsForRange(1, false, false, false)), in);
    std::vector<double> x(in.rows), v(in.rows), pressure(in.rows);
    for (std::size_t i = 0; i < in.rows; ++i) {
        const double t = static_cast<double>(i) / in.rate, e = std::exp(-zeta * w0 * t);
        x[i] = force / k * (1.0 - e * (std::cos(wd * t) + zeta * w0 / wd * std::sin(wd * t)));
        v[i] = force / k * w0 * w0 / wd * e * std::sin(wd * t);
        pressure[i] = 1.2 * p.Sd * ((force - r * v[i] - k * x[i]) / m) / (2.0 * kPi);
    }
    // The pressure jumps with the step: its first row is the force over the mass.
    EXPECT_GT(pressure[0], 0.0);
    for (auto [id, exact] : {std::pair{ChainSignal::SpeakerX, &x}, std::pair{ChainSignal::ConeVelocity, &v},
                             std::pair{ChainSignal::Pressure, &pressure}}) {
        const double tol = 1e-6 * Peak(*exact);
        ASSERT_EQ(c[id].size(), in.rows);
        for (std::size_t i = 0; i < in.rows; ++i) ASSERT_NEAR(c[id][i], (*exact)[i], tol) << Info(id).name << " row " << i;
    }
    for (std::size_t i = 0; i < in.rows; ++i) ASSERT_EQ(c[ChainSignal::Vin][i], p.InputLevel);
}

// A long burst settles to the sine the sweep computes, at every network setting.
TEST(TimeResponse, LongBurstSettlesToTheSweepsAmplitude) {
    for (int sw = 0; sw < 8; ++sw) {
        testing::HeadroomDesign d;
        d.settings = SettingsForRange(1, sw & 1, sw & 2, sw & 4);
        const CurveStore& curves = d.Run();
        FrequencyGrid grid;
        const Samples& freq = grid.For(d.settings.freq_low, d.settings.decade_count);
        for (std::size_t i : {380u, 520u, 700u}) {
            const double f = freq[i];
            TimeInput in;
            in.kind = TimeInput::Kind::Burst;
            in.freq = f;
            in.cycles = 300.0;
            in.rate = 1200.0 * f;  // a quarter period is 300 rows
            const std::size_t end = 1200 * 300;
            in.rows = end;
            const Collect c = Simulate(ModelOf(d.P(), d.settings), in);
            // Over the last period, y(t)^2 + y(t + T/4)^2 is the amplitude squared.
            auto amplitude = [&c, end](ChainSignal s) {
                const std::vector<double>& y = c[s];
                double lo = 1e300, hi = 0.0;
                for (std::size_t k = end - 1200; k < end - 300; k += 37) {
                    const double a = std::hypot(y[k], y[k + 300]);
                    lo = std::min(lo, a);
                    hi = std::max(hi, a);
                }
                EXPECT_LT(hi - lo, 1e-7 * hi) << Info(s).name << " has not settled";
                return hi;
            };
            auto near = [](double a, double b, const char* what) { EXPECT_NEAR(a, b, 1e-6 * std::abs(b)) << what; };
            near(amplitude(ChainSignal::AmpV), curves.Amp(Curve::AmpV)[i], "AmpV");
            near(10.0 * amplitude(ChainSignal::AmpI), curves.Amp(Curve::AmpI)[i], "AmpI");
            near(1e4 * amplitude(ChainSignal::SpeakerX), curves.Amp(Curve::SpeakerX)[i], "SpeakerX");
            near(100.0 * amplitude(ChainSignal::ConeVelocity), curves.Amp(Curve::ConeVelocity)[i], "ConeVelocity");
            EXPECT_NEAR(20.0 * std::log10(amplitude(ChainSignal::Pressure) / 2e-5), curves.Amp(Curve::Spl)[i], 1e-5);
        }
    }
}

// The burst's end falls between the samples at one rate and on one at the
// other; both runs are exact, so their common rows agree.
TEST(TimeResponse, BurstEndsExactlyBetweenSamples) {
    testing::HeadroomDesign d;
    d.settings = SettingsForRange(1, true, true, true);
    d.form.UpdateCompensatorValues();
    const ChainModel m = ModelOf(d.P(), d.settings);
    TimeInput coarse;
    coarse.kind = TimeInput::Kind::Burst;
    coarse.freq = 37.3;
    coarse.cycles = 3;
    coarse.rate = 1000.0;
    coarse.rows = 300;
    TimeInput fine = coarse;
    fine.rate = 7000.0;
    fine.rows = 2100;
    const Collect a = Simulate(m, coarse), b = Simulate(m, fine);
    for (std::size_t s = 0; s < kChainSignalCount; ++s) {
        if (a.v[s].empty()) continue;
        const double tol = 1e-9 * Peak(b.v[s]);
        for (std::size_t k = 0; k < coarse.rows; ++k) ASSERT_NEAR(a.v[s][k], b.v[s][7 * k], tol) << s << " row " << k;
    }
}

}  // namespace
}  // namespace korvanel
