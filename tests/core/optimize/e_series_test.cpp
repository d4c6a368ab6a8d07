/*
 * Checks name lookup, rounding, stepping and bounds on the E12, E24, E48 and E96 series, and that
 * Exact passes values through. Tables pin chosen cases, and one test walks each series over 20
 * decades, playing RoundToSeries and SeriesNeighbour off against each other. Results are compared
 * with exact equality, so a function must return the very double its decimal literal gives, not
 * one that scaling by a power of ten leaves nearby.
 */
#include "core/optimize/e_series.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace korvanel {
namespace {

TEST(ESeriesTest, FindsNamesInAnyCase) {
    const struct {
        const char* name;
        bool found;
        ESeries series;
    } cases[] = {
        {"exact", true, ESeries::Exact}, {"EXACT", true, ESeries::Exact}, {"E12", true, ESeries::E12},
        {"e24", true, ESeries::E24},     {"E48", true, ESeries::E48},     {"e96", true, ESeries::E96},
        {"E6", false, ESeries::E24},     {"E24 ", false, ESeries::E24},   {"", false, ESeries::E24},
    };
    for (const auto& c : cases) {
        // Preset so that a failed lookup can be seen to leave the output alone: the cases not
        // found expect E24 back.
        ESeries s = ESeries::E24;
        EXPECT_EQ(FindSeries(c.name, s), c.found) << c.name;
        EXPECT_EQ(s, c.series) << c.name;
    }
}

// The border between two neighbours is their geometric mean. 2.55e5 lies at the arithmetic middle
// of 2.4e5 and 2.7e5 but above the geometric one, 2.546e5, so it goes up. Zero, negative and
// infinite values have no place on the log scale and come back unchanged.
TEST(ESeriesTest, RoundsToTheNearestValueInLog) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        ESeries series;
        double v, expected;
    } cases[] = {
        {ESeries::E12, 4.7e-6, 4.7e-6},      // on a step
        {ESeries::E12, 5.0, 4.7},            // below the geometric middle 5.13
        {ESeries::E12, 5.2e3, 5.6e3},        // above it
        {ESeries::E12, 9.0e-9, 8.2e-9},      // middle of 8.2 and 10 is 9.06
        {ESeries::E12, 9.2e-9, 10e-9},       // up into the next decade
        {ESeries::E24, 0.95, 0.91},          // middle of 0.91 and 1 is 0.954
        {ESeries::E24, 0.96, 1.0},
        {ESeries::E24, 2.55e5, 2.7e5},       // 2.4 .. 2.7: middle 2.546
        {ESeries::E24, 330e-9, 330e-9},
        {ESeries::E48, 1234.0, 1210.0},      // 1210 .. 1270: middle 1239.6
        {ESeries::E48, 1245.0, 1270.0},
        {ESeries::E48, 0.0975, 0.0953},      // 95.3 .. 100: middle 97.62
        {ESeries::E96, 99e3, 100e3},         // 97.6 .. 100: middle 98.79
        {ESeries::E96, 976e-9, 976e-9},
        {ESeries::E96, 1.0, 1.0},
        {ESeries::Exact, 1.2345e-7, 1.2345e-7},
        {ESeries::E24, 0.0, 0.0},
        {ESeries::E24, -3.3, -3.3},
        {ESeries::E24, INFINITY, INFINITY},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoundToSeries(c.v, c.series), c.expected) << c.v << " in series " << static_cast<int>(c.series);
    }
    // Kept out of the table because a NaN never equals the expected value.
    EXPECT_TRUE(std::isnan(RoundToSeries(nan, ESeries::E12)));
}

TEST(ESeriesTest, StepsToNeighboursAcrossDecades) {
    const struct {
        ESeries series;
        double v;
        // Signed count of series places. From 10.0 in E24, -24 is one whole decade down to 1.0,
        // and -25 goes on into the next decade to 0.91.
        int steps;
        double expected;
    } cases[] = {
        {ESeries::E12, 8.2e3, 1, 10e3},  {ESeries::E12, 1e3, -1, 820.0},  {ESeries::E24, 4.7, 2, 5.6},
        {ESeries::E24, 10.0, -24, 1.0},  {ESeries::E24, 10.0, -25, 0.91}, {ESeries::E48, 953.0, 1, 1000.0},
        {ESeries::E96, 1e-6, -1, 976e-9}, {ESeries::E96, 100e3, 96, 1e6},  {ESeries::E12, 47e-9, 0, 47e-9},
        {ESeries::Exact, 1.5, 1, 1.5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SeriesNeighbour(c.v, c.series, c.steps), c.expected) << c.v << " " << c.steps;
    }
}

// Every value of every series, over the decades of the parts, rounds to
// itself and is the lower neighbour of its upper neighbour.
TEST(ESeriesTest, EveryValueIsItsOwnRoundingAndNeighboursInvert) {
    for (ESeries s : {ESeries::E12, ESeries::E24, ESeries::E48, ESeries::E96}) {
        double v = 1e-12;
        int count = 0;
        while (v < 1e8) {
            ASSERT_EQ(RoundToSeries(v, s), v);
            const double up = SeriesNeighbour(v, s, 1);
            // Also keeps the loop finite: if v did not grow, the walk would never reach 1e8, and
            // ASSERT leaves the test at once.
            ASSERT_GT(up, v);
            // The widest step is 1.2 to 1.5 in E12, a ratio of 1.25.
            ASSERT_LE(up, v * 1.26);
            ASSERT_EQ(SeriesNeighbour(up, s, -1), v);
            v = up;
            ++count;
        }
        const int per_decade = s == ESeries::E12 ? 12 : s == ESeries::E24 ? 24 : s == ESeries::E48 ? 48 : 96;
        // From 1e-12 up to but not including 1e8 is 20 decades, so E12 must give 240 values. A
        // skipped value, or an end that lands just below 1e8, changes the count.
        EXPECT_EQ(count, 20 * per_decade);
    }
}

// The series value on the inner side of a bound, never one a rounding leaves
// just outside it.
TEST(ESeriesTest, ValuesAtOrBeyondABound) {
    const struct {
        ESeries series;
        // The smallest series value not below the bound and the largest not above it; a bound on
        // the series is its own answer both ways. For 1001 in E96 the nearest value is 1000, but
        // that lies below the bound, so above is 1020.
        double bound, above, below;
    } cases[] = {
        {ESeries::E24, 100.0, 100.0, 100.0},   {ESeries::E24, 1e-9, 1e-9, 1e-9},
        {ESeries::E24, 10e-6, 10e-6, 10e-6},  {ESeries::E24, 1e6, 1e6, 1e6},
        {ESeries::E24, 104.0, 110.0, 100.0},  {ESeries::E12, 9.5e-9, 10e-9, 8.2e-9},
        {ESeries::E96, 1001.0, 1020.0, 1000.0}, {ESeries::Exact, 123.4, 123.4, 123.4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SeriesAtOrAbove(c.bound, c.series), c.above) << c.bound;
        EXPECT_EQ(SeriesAtOrBelow(c.bound, c.series), c.below) << c.bound;
    }
    EXPECT_EQ(SeriesName(ESeries::E48), "E48");
    EXPECT_EQ(SeriesName(ESeries::Exact), "exact");
}

}  // namespace
}  // namespace korvanel
