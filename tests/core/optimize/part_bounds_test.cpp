/*
 * Checks the limits the optimiser keeps its component values within: the defaults, the reading of
 * a range from typed text, the test that a range holds at least one part, and the verdict on which
 * bound a value rests against. The kind of component picks the pair that applies, one for
 * resistors and one for capacitors. Problems come back as text with an empty string for none, and
 * the messages are compared whole, so a change of wording fails here.
 */
#include "core/optimize/part_bounds.h"

#include <gtest/gtest.h>

#include <cmath>

namespace korvanel {
namespace {

TEST(PartBoundsTest, DefaultsAndTheKindOfEachComponent) {
    const PartBounds b;
    for (InputField f : {InputField::Cco1, InputField::Cgy, InputField::Clu1}) {
        EXPECT_EQ(LowBound(b, f), 1e-9) << Info(f).name;
        EXPECT_EQ(HighBound(b, f), 10e-6) << Info(f).name;
    }
    for (InputField f : {InputField::Rco1, InputField::Rco2, InputField::Rgy1, InputField::Rgy2, InputField::Rlu1,
                         InputField::Rlu2, InputField::Rlu3}) {
        EXPECT_EQ(LowBound(b, f), 100.0) << Info(f).name;
        EXPECT_EQ(HighBound(b, f), 1e6) << Info(f).name;
    }
    EXPECT_EQ(BoundsProblem(b, ESeries::E96), "");
}

TEST(PartBoundsTest, RangesThatHoldNoPartAreRefused) {
    const struct {
        char kind;
        const char *low, *high;
        const char* message;
    } read[] = {
        {'R', " 1e3 ", "100000", ""},
        {'C', "1e-9", "1e-5", ""},
        {'R', "", "1e6", "the R bounds take two numbers above 0 in Ohm, got '' and '1e6'"},
        {'C', "1n", "1e-5", "the C bounds take two numbers above 0 in F, got '1n' and '1e-5'"},
        {'R', "-5", "10", "the R bounds take two numbers above 0 in Ohm, got '-5' and '10'"},
        {'R', "100", "inf", "the R bounds take two numbers above 0 in Ohm, got '100' and 'inf'"},
        {'R', "1e6", "100", "the R bounds are empty or inverted: 1000000 is not below 100 Ohm"},
        {'C', "1e-6", "1e-6", "the C bounds are empty or inverted: 1e-06 is not below 1e-06 F"},
    };
    for (const auto& c : read) {
        double low = 0, high = 0;
        // Blanks around a number are accepted, but a suffix as in 1n is not, and two equal bounds
        // already count as empty.
        EXPECT_EQ(ReadBoundRange(c.kind, c.low, c.high, low, high), c.message) << c.low << ":" << c.high;
    }
    // Between two E12 values, no part: refused for a series, not for exact values.
    const PartBounds between{105.0, 115.0, 1e-9, 1e-5};
    // E12 steps from 100 straight to 120, so 105 to 115 holds nothing; E24 has 110 in between.
    EXPECT_EQ(BoundsProblem(between, ESeries::E12), "no E12 value lies within the R bounds");
    EXPECT_EQ(BoundsProblem(between, ESeries::E24), "");
    EXPECT_EQ(BoundsProblem(between, ESeries::Exact), "");
    EXPECT_EQ(BoundsProblem({100, 1e6, 2e-9, 1e-9}, ESeries::Exact),
              "the C bounds are empty or inverted: 2e-09 is not below 1e-09 F");
    // NaN is told apart from an inverted range, and with no typed text to quote the message ends
    // at the unit.
    EXPECT_EQ(BoundsProblem({NAN, 1e6, 1e-9, 1e-5}, ESeries::Exact), "the R bounds take two numbers above 0 in Ohm");
}

TEST(PartBoundsTest, ABoundHoldsAValueWithNoSeriesValueBetween) {
    const struct {
        double v, low, high;
        ESeries series;
        BoundSide side;
    } cases[] = {
        {100.0, 100.0, 1e6, ESeries::E24, BoundSide::Low},
        {110.0, 100.0, 1e6, ESeries::E24, BoundSide::Inside},
        {120.0, 105.0, 1e6, ESeries::E12, BoundSide::Low},  // 100 lies outside: 120 is the lowest inside
        {910e3, 100.0, 950e3, ESeries::E24, BoundSide::High},
        {1e6, 100.0, 1e6, ESeries::E24, BoundSide::High},
        {100.05, 100.0, 1e6, ESeries::Exact, BoundSide::Low},  // within 0.1 %
        {100.2, 100.0, 1e6, ESeries::Exact, BoundSide::Inside},
        {0.9995e6, 100.0, 1e6, ESeries::Exact, BoundSide::High},
    };
    // With a series, a value is at a bound when its next neighbour on that side falls outside:
    // above 910e3 comes 1e6, past 950e3, so it is High, while 110 still has 100 below it and is
    // Inside.
    for (const auto& c : cases) EXPECT_EQ(SideOf(c.v, c.low, c.high, c.series), c.side) << c.v;
}

}  // namespace
}  // namespace korvanel
