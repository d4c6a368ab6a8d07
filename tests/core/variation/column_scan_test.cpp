/*
 * Checks the vectorised column scans, which find a column's extremes and count its values below
 * and up to given marks, against results worked out value by value in the test. Short random
 * columns get one special value placed at each position in turn, then go through the widest and
 * the baseline scan. Extremes are compared bit for bit, and only for columns that the scan reports
 * as free of zeros and NaNs.
 */
#include "core/variation/column_scan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace korvanel {
namespace {

// Comparing bits tells 0.0 from -0.0, which == does not.
std::uint64_t BitsOf(double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// The widest scan this processor has against the baseline and a plain loop:
// columns of every length up to past a few vector widths, with the values
// that change a scan's path (zeros of both signs, NaNs, infinities, ties)
// at every place, so that the vector bodies and the tails both see them.
TEST(ColumnScanTest, WidestMatchesBaselineAndPlainLoops) {
    const ColumnScan wide = WidestColumnScan(), base = BaselineColumnScan();
    const double inf = std::numeric_limits<double>::infinity();
    const double specials[] = {0.0, -0.0, NAN, inf, -inf, 0.5};
    std::mt19937_64 rng(5);
    std::uniform_real_distribution<double> value(-3.0, 3.0);
    for (std::size_t n = 1; n <= 37; ++n) {
        // At the last value, at == n, no special is placed and the column stays as drawn.
        for (std::size_t at = 0; at <= n; ++at) {
            for (const double special : specials) {
                std::vector<double> cell(n);
                // Rounding to quarters turns 1.3 into 1.25, and draws within 0.125 of zero into a
                // zero, so a column can fail to be plain without a special.
                for (double& v : cell) v = std::round(value(rng) * 4.0) / 4.0;  // ties among the values
                if (at < n) cell[at] = special;

                double wide_low, wide_high, base_low, base_high;
                const bool wide_plain = wide.extremes(cell.data(), n, wide_low, wide_high);
                const bool base_plain = base.extremes(cell.data(), n, base_low, base_high);
                // A zero of either sign or a NaN makes the column not plain; infinities leave it
                // plain.
                bool plain = true;
                double low = cell[0], high = cell[0];
                for (const double v : cell) {
                    plain = plain && v != 0.0 && v == v;
                    low = v < low ? v : low;
                    high = v > high ? v : high;
                }
                ASSERT_EQ(wide_plain, plain) << n << " " << at << " " << special;
                ASSERT_EQ(base_plain, plain) << n << " " << at << " " << special;
                if (plain) {
                    EXPECT_EQ(BitsOf(wide_low), BitsOf(low));
                    EXPECT_EQ(BitsOf(wide_high), BitsOf(high));
                    EXPECT_EQ(BitsOf(base_low), BitsOf(low));
                    EXPECT_EQ(BitsOf(base_high), BitsOf(high));
                }

                // No value is below or equal to the NaN mark, so its counts stay 0, while every
                // value but a NaN is up to the infinite one.
                const double marks[6] = {-1.0, 0.0, 0.25, 1.5, inf, NAN};
                std::size_t below[2][6], up_to[2][6], want_below[6] = {}, want_up_to[6] = {};
                for (const double v : cell) {
                    for (int c = 0; c < 6; ++c) {
                        want_below[c] += v < marks[c] ? 1 : 0;
                        want_up_to[c] += v <= marks[c] ? 1 : 0;
                    }
                }
                wide.count6(cell.data(), n, marks, marks, below[0], up_to[0]);
                base.count6(cell.data(), n, marks, marks, below[1], up_to[1]);
                for (int s = 0; s < 2; ++s) {
                    for (int c = 0; c < 6; ++c) {
                        ASSERT_EQ(below[s][c], want_below[c]) << n << " " << at << " " << c;
                        ASSERT_EQ(up_to[s][c], want_up_to[c]) << n << " " << at << " " << c;
                    }
                }
                // Here the two sets of marks differ: below uses the first three and up_to the last
                // three, hence the c + 3 in the check.
                wide.count3(cell.data(), n, marks, marks + 3, below[0], up_to[0]);
                for (int c = 0; c < 3; ++c) {
                    ASSERT_EQ(below[0][c], want_below[c]);
                    ASSERT_EQ(up_to[0][c], want_up_to[c + 3]);
                }
            }
        }
    }
}

}  // namespace
}  // namespace korvanel
