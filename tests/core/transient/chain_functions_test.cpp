// The transfer functions against the sweep: the same circuit, so the same
// amplitudes and phases at every frequency of every range and switch setting.
#include "core/transient/chain_functions.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/model/frequency_grid.h"
#include "core/model/math_helpers.h"
#include "core/headroom/headroom_design.h"

namespace korvanel {
namespace {

// Folds the difference of two angles into (-180, 180]. fmod keeps the sign of its argument, so
// both directions need a correction: -179 against 179 gives -358, then 2. Without it, phases that
// agree across the wrap would seem a full turn apart.
double PhaseDiffDeg(double a, double b) {
    double d = std::fmod(a - b, 360.0);
    if (d > 180.0) d -= 360.0;
    if (d <= -180.0) d += 360.0;
    return d;
}

double Deg(std::complex<double> z) { return RadToDeg(std::atan2(z.imag(), z.real())); }

void ExpectNear(double sweep, double exact, const char* what, double f) {
    // The tolerance scales with the sweep's value, so the same check serves amplitudes of very
    // different sizes.
    EXPECT_NEAR(exact, sweep, 1e-9 * std::abs(sweep)) << what << " at " << f << " Hz";
}

struct Case {
    bool comp, low_up, zobel;
    int range;
};

class ChainFunctionsVsSweep : public ::testing::TestWithParam<Case> {};

TEST_P(ChainFunctionsVsSweep, EveryCurveAgreesToOnePartInABillion) {
    const Case c = GetParam();
    testing::HeadroomDesign d;
    // The settings must be in place before Run, and the same ones go to BuildChainFunctions, so
    // that both sides describe one circuit.
    d.settings = SettingsForRange(static_cast<std::size_t>(c.range), c.comp, c.low_up, c.zobel);
    const CurveStore& curves = d.Run();
    ChainFunctions fn;
    std::string error;
    ASSERT_TRUE(BuildChainFunctions(d.P(), d.settings, fn, error)) << error;
    FrequencyGrid grid;
    const Samples& freq = grid.For(d.settings.freq_low, d.settings.decade_count);
    for (std::size_t i = 0; i < kSweepPoints; i += 7) {
        const double f = freq[i];
        const auto v = ChainResponseAt(fn, f);
        auto at = [&v](ChainSignal s) { return v[static_cast<std::size_t>(s)]; };
        const std::complex<double> jw{0.0, 2.0 * kPi * f};
        ExpectNear(curves.Amp(Curve::AmpV)[i], std::abs(at(ChainSignal::AmpV)), "AmpV", f);
        // The factors 10, 100 and 1e4 bring the chain's signals to the scales in which the curves
        // are stored.
        ExpectNear(curves.Amp(Curve::AmpI)[i], 10.0 * std::abs(at(ChainSignal::AmpI)), "AmpI", f);
        ExpectNear(curves.Amp(Curve::ConeVelocity)[i], 100.0 * std::abs(at(ChainSignal::ConeVelocity)), "velocity", f);
        ExpectNear(curves.Amp(Curve::SpeakerX)[i], 1e4 * std::abs(at(ChainSignal::SpeakerX)), "SpeakerX", f);
        // These functions give the current for one volt, so the reciprocal of the magnitude is an
        // impedance: 0.125 A per volt is 8 ohms.
        ExpectNear(curves.Amp(Curve::ZspkrInBox)[i], 1.0 / std::abs(fn.driver_current.At(jw)), "ZspkrInBox", f);
        ExpectNear(curves.Amp(Curve::Zzobel)[i], 1.0 / std::abs(fn.zobel_current.At(jw)), "Zzobel", f);
        // The levels in dB: an absolute 1e-8 dB is a relative 1e-9.
        EXPECT_NEAR(curves.Amp(Curve::Spl)[i], 20.0 * std::log10(std::abs(at(ChainSignal::Pressure)) / 2e-5), 1e-8);
        // The compensator and Low-Up curves are compared in each case, also when their switch is
        // off.
        EXPECT_NEAR(curves.Amp(Curve::Comp)[i], 20.0 * std::log10(std::abs(fn.compensator.At(jw))), 1e-8);
        EXPECT_NEAR(curves.Amp(Curve::LowUp)[i], 20.0 * std::log10(std::abs(fn.low_up.At(jw))), 1e-8);
        EXPECT_NEAR(PhaseDiffDeg(curves.Phase(Curve::AmpV)[i], Deg(at(ChainSignal::AmpV))), 0.0, 1e-7) << f;
        EXPECT_NEAR(PhaseDiffDeg(curves.Phase(Curve::ConeVelocity)[i], Deg(at(ChainSignal::ConeVelocity))), 0.0, 1e-7)
            << f;
        EXPECT_NEAR(PhaseDiffDeg(curves.Phase(Curve::SpeakerX)[i], Deg(at(ChainSignal::SpeakerX))), 0.0, 1e-7) << f;
        // The pressure follows the acceleration, 90 degrees ahead of the Spl curve's phase.
        EXPECT_NEAR(PhaseDiffDeg(curves.Phase(Curve::Spl)[i] + 90.0, Deg(at(ChainSignal::Pressure))), 0.0, 1e-7) << f;
    }
}

// No network, each one alone and all three together, spread over ranges 0, 1, 3, 4 and 7.
INSTANTIATE_TEST_SUITE_P(Switches, ChainFunctionsVsSweep,
                         ::testing::Values(Case{false, false, false, 1}, Case{true, false, false, 0},
                                           Case{false, true, false, 3}, Case{true, true, true, 1},
                                           Case{true, true, true, 4}, Case{false, false, true, 7}));

TEST(ChainFunctions, RefusesADesignWithNoFiniteResponse) {
    testing::HeadroomDesign d;
    d.form.UpdateCompensatorValues();
    // A copy, so the zeros set below do not reach the design; it is taken after the compensator
    // values are updated.
    ParameterSet p = d.P();
    ChainFunctions fn;
    std::string error;
    // A bare capacitor across the amplifier would draw an endless current on a step.
    p.Rzo2 = 0.0;
    EXPECT_FALSE(BuildChainFunctions(p, SettingsForRange(1, false, false, true), fn, error));
    EXPECT_NE(error.find("Zobel"), std::string::npos) << error;
    // Out of the chain it does not matter.
    EXPECT_TRUE(BuildChainFunctions(p, SettingsForRange(1, false, false, false), fn, error)) << error;
    p.Rlu1 = 0.0;
    // Rzo2 is still 0 here, but with the Zobel network switched off the refusal must name Low-Up.
    EXPECT_FALSE(BuildChainFunctions(p, SettingsForRange(1, false, true, false), fn, error));
    EXPECT_NE(error.find("Low-Up"), std::string::npos) << error;
}

}  // namespace
}  // namespace korvanel
