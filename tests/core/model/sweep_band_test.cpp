#include "core/model/sweep_band.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/model/frequency_grid.h"

namespace korvanel {
namespace {

// The band is judged on the sweep's own frequencies: a band between two
// neighbouring points is empty, one that touches a point holds it.
TEST(SweepBand, FaultsOnTheSweepsOwnFrequencies) {
    const SweepSettings s = SettingsForRange(kDefaultRangeIndex, false, false, false);  // 1-1000 Hz
    const double f500 = SweepFrequency(s.freq_low, s.decade_count, 500);
    const double f501 = SweepFrequency(s.freq_low, s.decade_count, 501);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double low, high;
        SweepBandFault fault;
        std::size_t points;
    } cases[] = {
        {0.5, 2000, SweepBandFault::None, 1001},  // wider than the sweep: all of it
        {20, 200, SweepBandFault::None, 334},
        {f500, f500 * (1 + 1e-12), SweepBandFault::None, 1},  // holds the point at its low limit
        {f500 * (1 - 1e-12), f500, SweepBandFault::None, 1},  // and at its high limit
        {f500 * (1 + 1e-9), f501 * (1 - 1e-9), SweepBandFault::NoSweepPoint, 0},
        {1000.5, 5000, SweepBandFault::NoSweepPoint, 0},  // above the sweep
        {0.1, 0.9, SweepBandFault::NoSweepPoint, 0},      // below it
        {200, 20, SweepBandFault::Reversed, 0},
        {f500, f500, SweepBandFault::Reversed, 1},  // a band of one frequency: reversed, though a point lies on it
        {nan, 200, SweepBandFault::Reversed, 0},
        {20, nan, SweepBandFault::Reversed, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FindSweepBandFault(s, c.low, c.high), c.fault) << c.low << "-" << c.high;
        EXPECT_EQ(SweepPointsInBand(s, c.low, c.high), c.points) << c.low << "-" << c.high;
    }
}

// The same band is good in one range and empty in another.
TEST(SweepBand, TheRangeDecides) {
    EXPECT_EQ(FindSweepBandFault(SettingsForRange(0, false, false, false), 20, 50), SweepBandFault::None);  // 1-100
    EXPECT_EQ(FindSweepBandFault(SettingsForRange(5, false, false, false), 20, 50),  // 100-1000
              SweepBandFault::NoSweepPoint);
    EXPECT_EQ(SweepPointsInBand(SettingsForRange(7, false, false, false), 999, 20000), 1001u);  // 1000-10000
}

}  // namespace
}  // namespace korvanel
