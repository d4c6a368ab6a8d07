#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>

#include "atan2_inputs.h"
#include "core/model/fast_atan2.h"

namespace korvanel {
namespace {

using testing::Atan2Operands;
using testing::SameBits;
using testing::UlpDistance;

// Pairs with a special operand go to std::atan2 and come out bit for bit as it
// gives them, quadrant and sign rules included; pairs of regular values stay
// within 1 ulp.
TEST(FastAtan2Test, SpecialOperandsAreExact) {
    const auto& specials = testing::SpecialOperands();
    std::vector<double> all = specials;
    all.insert(all.end(), testing::RegularOperands().begin(), testing::RegularOperands().end());
    for (double y : all) {
        for (double x : all) {
            const bool special = std::isnan(y) || std::isnan(x) ||
                                 std::find(specials.begin(), specials.end(), y) != specials.end() ||
                                 std::find(specials.begin(), specials.end(), x) != specials.end();
            if (special) {
                EXPECT_TRUE(SameBits(FastAtan2(y, x), std::atan2(y, x))) << "y=" << y << " x=" << x;
            } else {
                EXPECT_LE(UlpDistance(FastAtan2(y, x), std::atan2(y, x)), 1u) << "y=" << y << " x=" << x;
            }
        }
    }
}

// Each lane is computed on its own: a special operand in one lane must not
// disturb the others, and the lanes must not be mixed up.
TEST(FastAtan2Test, LanesAreIndependent) {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    const double ys[][4] = {{1.0, 0.0, -2.0, nan}, {-0.0, 3.0, 1e-300, -5.0}, {2.0, -1.0, 0.5, -0.25}};
    const double xs[][4] = {{-1.0, -3.0, inf, 1.0}, {7.0, 1e300, -4.0, -0.0}, {0.5, -0.75, 3.0, 1e-3}};
    for (std::size_t row = 0; row < std::size(ys); ++row) {
        const Wide r = FastAtan2(LoadWide(ys[row]), LoadWide(xs[row]));
        for (int lane = 0; lane < 4; ++lane) {
            EXPECT_TRUE(SameBits(r[lane], FastAtan2(ys[row][lane], xs[row][lane]))) << row << " " << lane;
            EXPECT_LE(UlpDistance(r[lane], std::atan2(ys[row][lane], xs[row][lane])), 1u) << row << " " << lane;
        }
    }
}

// Millions of operand pairs: within 1 ulp of std::atan2.
TEST(FastAtan2Test, WithinOneUlpOfStdAtan2) {
    constexpr int kCount = 4'000'000;
    const auto [ys, xs] = Atan2Operands(kCount, 20240611);
    std::uint64_t worst = 0;
    int off_by_one = 0;
    for (std::size_t i = 0; i < ys.size(); i += 4) {
        const Wide r = FastAtan2(LoadWide(&ys[i]), LoadWide(&xs[i]));
        for (int lane = 0; lane < 4; ++lane) {
            const std::uint64_t d = UlpDistance(r[lane], std::atan2(ys[i + lane], xs[i + lane]));
            if (d > worst) {
                EXPECT_LE(d, 1u) << "y=" << ys[i + lane] << " x=" << xs[i + lane];
            }
            worst = std::max(worst, d);
            off_by_one += d != 0;
        }
    }
    std::cout << "FastAtan2 vs std::atan2 over " << kCount << " pairs: max " << worst << " ulp, " << off_by_one
              << " off by one\n";
}

}  // namespace
}  // namespace korvanel
