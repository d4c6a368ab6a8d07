#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>

#include "atan2_inputs.h"
#include "core/model/math_helpers.h"
#include "core/model/phase_deg.h"

namespace korvanel {
namespace {

using testing::SameBits;
using testing::UlpDistance;

constexpr std::size_t kBatch = 12;  // as many as the sweep passes at once

// The phases of ys/xs in degrees the way the sweep gets them: FastPhasesDeg
// in batches, then SettlePhaseDeg for the lanes left in doubt. Also checks
// that the batch gives what FastPhaseDeg gives one by one, and counts the
// lanes in doubt.
std::vector<double> SweepStylePhases(const std::vector<double>& ys, const std::vector<double>& xs, int& in_doubt) {
    std::vector<double> deg(ys.size());
    in_doubt = 0;
    for (std::size_t start = 0; start + 4 * kBatch <= ys.size(); start += 4 * kBatch) {
        std::array<WideComplex, kBatch> z;
        for (std::size_t k = 0; k < kBatch; ++k) z[k] = {LoadWide(&xs[start + 4 * k]), LoadWide(&ys[start + 4 * k])};
        std::array<Wide, kBatch> phase;
        std::array<PhaseDoubt, kBatch> doubt;
        FastPhasesDeg(z, phase, doubt);
        for (std::size_t k = 0; k < kBatch; ++k) {
            PhaseDoubt single_doubt;
            const Wide single = FastPhaseDeg(z[k].im, z[k].re, single_doubt);
            for (int lane = 0; lane < 4; ++lane) EXPECT_TRUE(SameBits(single[lane], phase[k][lane]));
            EXPECT_EQ(single_doubt.lanes, doubt[k].lanes);
            double* out = &deg[start + 4 * k];
            StoreWide(out, phase[k]);
            SettlePhaseDeg(doubt[k], doubt[k].lanes, z[k].im, z[k].re, out);
            in_doubt += __builtin_popcount(static_cast<unsigned>(doubt[k].lanes));
        }
    }
    return deg;
}

double ExactDeg(double y, double x) { return RadToDeg(std::atan2(y, x)); }

// Special operands give exactly RadToDeg(std::atan2), the signed zeros and the
// +-180 degrees of the quadrant rules included.
TEST(PhaseDegTest, SpecialOperandsAreExact) {
    std::vector<double> all = testing::SpecialOperands();
    all.insert(all.end(), testing::RegularOperands().begin(), testing::RegularOperands().end());
    std::vector<double> ys, xs;
    for (double y : all) {
        for (double x : all) {
            ys.push_back(y);
            xs.push_back(x);
        }
    }
    while (ys.size() % (4 * kBatch) != 0) {
        ys.push_back(-0.0);
        xs.push_back(-1.0);
    }
    int in_doubt = 0;
    const std::vector<double> deg = SweepStylePhases(ys, xs, in_doubt);
    for (std::size_t i = 0; i < ys.size(); ++i) {
        const double exact = ExactDeg(ys[i], xs[i]);
        const bool special = std::isnan(exact) || exact == 0 || std::abs(exact) == 180 ||
                             std::find(testing::SpecialOperands().begin(), testing::SpecialOperands().end(), ys[i]) !=
                                 testing::SpecialOperands().end() ||
                             std::find(testing::SpecialOperands().begin(), testing::SpecialOperands().end(), xs[i]) !=
                                 testing::SpecialOperands().end();
        if (special) {
            EXPECT_TRUE(SameBits(deg[i], exact)) << "y=" << ys[i] << " x=" << xs[i];
        } else {
            EXPECT_LE(UlpDistance(deg[i], exact), 2u) << "y=" << ys[i] << " x=" << xs[i];
        }
    }
}

// Where the angle's mantissa is just above 1, one ulp in radians can become
// three in degrees. These operands land there with the exact angle close to
// a midpoint, and std::atan2 rounds the other way than the fast method would.
TEST(PhaseDegTest, DegreesNearAMidpointAreSettled) {
    const struct {
        double y, x;
    } cases[] = {{2.4643931379498355e+52, 1.445829848080384e+54}};
    for (const auto& c : cases) {
        std::vector<double> ys(4 * kBatch, c.y), xs(4 * kBatch, c.x);
        int in_doubt = 0;
        const std::vector<double> deg = SweepStylePhases(ys, xs, in_doubt);
        EXPECT_EQ(in_doubt, static_cast<int>(ys.size()));
        EXPECT_EQ(UlpDistance(FastAtan2(c.y, c.x), std::atan2(c.y, c.x)), 1u);
        EXPECT_LE(UlpDistance(deg[0], ExactDeg(c.y, c.x)), 2u);
    }
}

// Millions of operand pairs: within 2 ulp of RadToDeg(std::atan2).
TEST(PhaseDegTest, WithinTwoUlpOfStdAtan2InDegrees) {
    constexpr int kCount = 4'000'800;  // a whole number of batches
    const auto [ys, xs] = testing::Atan2Operands(kCount, 77031);
    int in_doubt = 0;
    const std::vector<double> deg = SweepStylePhases(ys, xs, in_doubt);
    std::uint64_t worst = 0;
    for (std::size_t i = 0; i < ys.size(); ++i) {
        const std::uint64_t d = UlpDistance(deg[i], ExactDeg(ys[i], xs[i]));
        if (d > worst) {
            EXPECT_LE(d, 2u) << "y=" << ys[i] << " x=" << xs[i];
        }
        worst = std::max(worst, d);
    }
    std::cout << "Phases in degrees vs RadToDeg(std::atan2) over " << kCount << " pairs: max " << worst << " ulp, "
              << in_doubt << " settled separately\n";
}

}  // namespace
}  // namespace korvanel
