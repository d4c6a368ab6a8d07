#include "core/transient/pole_zero.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/headroom/headroom_design.h"
#include "core/model/math_helpers.h"

namespace korvanel {
namespace {

// The box without voice-coil inductance is the mass on its springs: one
// pair at sqrt(k/m) with Q = sqrt(k m) / R, and the two zeros at 0 Hz of the
// pressure (the acceleration of a displacement). The Low-Up's pole and zero
// follow from its RC.
TEST(PoleZero, ClosedFormsOfTheBoxAndTheLowUp) {
    testing::HeadroomDesign d;
    d.form.UpdateCompensatorValues();
    ParameterSet p = d.P();
    p.Le = 0.0;
    ChainFunctions f;
    std::string error;
    ASSERT_TRUE(BuildChainFunctions(p, SettingsForRange(1, false, true, false), f, error)) << error;
    const std::vector<PoleZero> z = AcousticPolesAndZeros(f);
    ASSERT_EQ(z.size(), 5u);
    const double m = p.Mms, k = 1.0 / p.Cms + 1.0 / p.Cbx, r = p.Rms + p.Rbx + p.Bl * p.Bl / p.Re;
    EXPECT_EQ(z[0].block, "box");
    EXPECT_TRUE(z[0].pole && z[0].pair);
    EXPECT_NEAR(z[0].freq, std::sqrt(k / m) / (2.0 * kPi), 1e-10 * z[0].freq);
    EXPECT_NEAR(z[0].q, std::sqrt(k * m) / r, 1e-10);
    for (int i : {1, 2}) {
        EXPECT_FALSE(z[static_cast<std::size_t>(i)].pole);
        EXPECT_EQ(z[static_cast<std::size_t>(i)].freq, 0.0);
    }
    EXPECT_EQ(z[3].block, "lowup");
    EXPECT_TRUE(z[3].pole && !z[3].pair);
    EXPECT_NEAR(z[3].freq, 1.0 / (2.0 * kPi * p.Rlu3 * p.Clu1), 1e-10 * z[3].freq);
    EXPECT_FALSE(z[4].pole);
    EXPECT_NEAR(z[4].freq, (p.Rlu2 + p.Rlu3) / (2.0 * kPi * p.Rlu2 * p.Rlu3 * p.Clu1), 1e-10 * z[4].freq);
}

// With every network in, each listed root makes its polynomial vanish.
TEST(PoleZero, EveryRootIsARootOfItsBlock) {
    testing::HeadroomDesign d;
    d.form.UpdateCompensatorValues();
    ChainFunctions f;
    std::string error;
    ASSERT_TRUE(BuildChainFunctions(d.P(), SettingsForRange(1, true, true, true), f, error)) << error;
    const std::vector<PoleZero> all = AcousticPolesAndZeros(f);
    EXPECT_EQ(all.size(), 9u);
    for (const PoleZero& z : all) {
        const RationalFunction& fn = z.block == "box" ? f.pressure : z.block == "compensator" ? f.compensator : f.low_up;
        const SPolynomial& poly = z.pole ? fn.den : fn.num;
        const double w = 2.0 * kPi * z.freq;
        const std::complex<double> s = z.pair ? std::polar(w, kPi - std::acos(1.0 / (2.0 * z.q))) : std::complex<double>(-w);
        double scale = 0.0;
        for (std::size_t k = 0; k < poly.Coefficients().size(); ++k) scale += std::abs(poly[k]) * std::pow(w, k);
        EXPECT_LE(std::abs(poly.At(s)), 1e-9 * scale) << z.block << " " << z.freq;
    }
}

}  // namespace
}  // namespace korvanel
