#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/model/math_helpers.h"

namespace korvanel {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNan = std::numeric_limits<double>::quiet_NaN();

TEST(ImpedanceTest, CapacitanceOrFrequencyZeroIsAShortCircuit) {
    for (auto [c, f] : {std::pair{0.0, 50.0}, std::pair{1e-6, 0.0}, std::pair{-0.0, 50.0}}) {
        const Complex z = ImpedanceC(c, f);
        EXPECT_EQ(z.re, 0.0);
        EXPECT_EQ(z.im, 0.0);
    }
    EXPECT_TRUE(std::isnan(ImpedanceC(kNan, 50).im));  // NaN is not zero: goes through
    EXPECT_DOUBLE_EQ(ImpedanceC(1e-6, 1000).im, -1.0 / (2 * kPi * 1000 * 1e-6));
}

TEST(ImpedanceTest, Inductance) {
    const Complex z = ImpedanceL(0.001, 1000);
    EXPECT_EQ(z.re, 0.0);
    EXPECT_NEAR(z.im, 6.2832, 1e-4);
}

TEST(ParallelTest, Cases) {
    Complex z = Parallel({8, 0}, {8, 0});
    EXPECT_DOUBLE_EQ(z.re, 4);
    EXPECT_DOUBLE_EQ(z.im, 0);
    z = Parallel({0, 10}, {0, -10});  // resonance: the sum is zero
    EXPECT_TRUE(std::isnan(z.re));
    EXPECT_TRUE(std::isnan(z.im));
    z = ParallelR({0, 0}, 100);
    EXPECT_EQ(z.re, 0);
    EXPECT_EQ(z.im, 0);
    EXPECT_TRUE(std::isinf(ParallelReal(3, -3)));
    EXPECT_TRUE(std::isnan(ParallelReal(0, -0.0)));
}

TEST(SmithDivisionTest, FollowsTheFormulaOnBothBranches) {
    // |im| < |re|: t = im/re.
    Complex q = Complex{1, 2} / Complex{3, 1};
    EXPECT_DOUBLE_EQ(q.re, 0.5);
    EXPECT_DOUBLE_EQ(q.im, 0.5);
    // Equal magnitudes take the second branch.
    q = Complex{2, 0} / Complex{1, 1};
    EXPECT_DOUBLE_EQ(q.re, 1);
    EXPECT_DOUBLE_EQ(q.im, -1);
    // Infinite divisor: t = 0/inf = 0, s = inf, result zeros (std::complex may differ).
    q = Complex{1, 1} / Complex{kInf, 0};
    EXPECT_EQ(q.re, 0);
    EXPECT_EQ(q.im, 0);
    // NaN in the divisor goes to the second branch and gives NaN.
    q = Complex{1, 1} / Complex{1, kNan};
    EXPECT_TRUE(std::isnan(q.re));
    // Zero divisor: second branch, t = 0/0 = NaN.
    q = Complex{1, 0} / Complex{0, 0};
    EXPECT_TRUE(std::isnan(q.re));
    EXPECT_TRUE(std::isnan(q.im));
}

TEST(RealByComplexTest, NoScaling) {
    const Complex q = 2.0 / Complex{0, 2};
    EXPECT_DOUBLE_EQ(q.re, 0);
    EXPECT_DOUBLE_EQ(q.im, -1);
    const Complex big = 1.0 / Complex{1e200, 0};  // m overflows: unscaled formula gives 0
    EXPECT_EQ(big.re, 0);
}

TEST(PhaseAndMagnitudeTest, Cases) {
    EXPECT_DOUBLE_EQ(PhaseDeg({-1, 0}), 180);
    EXPECT_DOUBLE_EQ(PhaseDeg({-1, -0.0}), -180);
    EXPECT_DOUBLE_EQ(PhaseDeg({0, -1}), -90);
    EXPECT_EQ(PhaseDeg({0, 0}), 0);
    EXPECT_EQ(MagnitudeDb({1, 0}), 0);
    EXPECT_EQ(MagnitudeDb({0, 0}), -kInf);
    EXPECT_DOUBLE_EQ(Magnitude({3, 4}), 5);
}

TEST(DivJOmegaTest, DividesAndKeepsDestinationAtZeroHertz) {
    Complex dest{7, 8};
    DivJOmega({0, 1}, 1 / (2 * kPi), dest);
    EXPECT_DOUBLE_EQ(dest.re, 1);
    EXPECT_DOUBLE_EQ(dest.im, 0);
    DivJOmega({5, 5}, 0, dest);
    EXPECT_DOUBLE_EQ(dest.re, 1);
}

TEST(RealHelpersTest, Cases) {
    EXPECT_EQ(PowerOfTen(0), 1.0);
    EXPECT_NEAR(PowerOfTen(3), 1000, 1e-10);
    EXPECT_NEAR(Log10(1000), 3, 1e-15);
    EXPECT_DOUBLE_EQ(RadToDeg(kPi / 2), 90);
}

}  // namespace
}  // namespace korvanel
