/*
 * Checks how a request to step one value through a range is expanded, refused and given its
 * target. The first three tests build their input with Request: StepValues must give back the
 * typed ends exactly, and StepRequestProblem must return an empty string for a request that can
 * run. The last test exercises the name lookup by itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/variation/step_request.h"

namespace korvanel {
namespace {

StepRequest Request(double from, double to, int count, bool log) {
    StepRequest r;
    FindStepTarget("Vbx", r.target);
    r.from = from;
    r.to = to;
    r.count = count;
    r.log = log;
    return r;
}

TEST(StepRequest, LinearValuesAreEvenlySpacedWithExactEnds) {
    const auto v = StepValues(Request(30, 50, 5, false));
    ASSERT_EQ(v.size(), 5u);
    // The step is (50 - 30) / (5 - 1) = 5, so these values are exact in binary and can be compared
    // without a tolerance.
    EXPECT_EQ(v[0], 30.0);
    EXPECT_EQ(v[1], 35.0);
    EXPECT_EQ(v[2], 40.0);
    EXPECT_EQ(v[3], 45.0);
    EXPECT_EQ(v[4], 50.0);
    // Ends whose difference does not divide evenly still come back as typed,
    // also when stepping downwards.
    const auto w = StepValues(Request(0.3, 0.1, 7, false));
    EXPECT_EQ(w.front(), 0.3);
    EXPECT_EQ(w.back(), 0.1);
    for (std::size_t i = 1; i < w.size(); ++i) EXPECT_LT(w[i], w[i - 1]);
}

TEST(StepRequest, LogValuesHaveAConstantRatioAndExactEnds) {
    const auto v = StepValues(Request(10, 1000, 3, true));
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0], 10.0);
    // The middle value is 10 * sqrt(1000 / 10) = 100, reached through rounded arithmetic, while
    // the ends must stay exact.
    EXPECT_NEAR(v[1], 100.0, 1e-12);
    EXPECT_EQ(v[2], 1000.0);
    const auto w = StepValues(Request(0.7, 33.3, 50, true));
    ASSERT_EQ(w.size(), 50u);
    EXPECT_EQ(w.front(), 0.7);
    EXPECT_EQ(w.back(), 33.3);
    const double ratio = w[1] / w[0];
    for (std::size_t i = 2; i < w.size(); ++i) EXPECT_NEAR(w[i] / w[i - 1], ratio, 1e-12);
}

TEST(StepRequest, ProblemsAreNamed) {
    struct Case {
        double from, to;
        int count;
        bool log;
        bool refused;
    };
    // Counts from 2 to 50 pass. A log request needs both ends above zero, so 0 and -1 are refused
    // there, while -5 is fine for linear steps.
    const Case cases[] = {
        {30, 50, 2, false, false},  {30, 50, 50, false, false}, {30, 50, 1, false, true},
        {30, 50, 51, false, true},  {30, 50, 0, false, true},   {-5, 50, 5, false, false},
        {0, 50, 5, true, true},     {30, -1, 5, true, true},    {1e-9, 50, 5, true, false},
        {NAN, 50, 5, false, true},  {30, INFINITY, 5, false, true},
    };
    for (const Case& c : cases) {
        const std::string problem = StepRequestProblem(Request(c.from, c.to, c.count, c.log));
        EXPECT_EQ(!problem.empty(), c.refused) << c.from << ":" << c.to << ":" << c.count << (c.log ? ":log" : "");
    }
}

TEST(StepRequest, TargetsAreFieldsInputLevelAndLimits) {
    StepTarget t;
    ASSERT_TRUE(FindStepTarget("Bl", t));
    EXPECT_FALSE(t.is_limit);
    EXPECT_EQ(t.field, InputField::Bl);
    ASSERT_TRUE(FindStepTarget("InputLevel", t));
    EXPECT_EQ(t.field, InputField::InputLevel);
    ASSERT_TRUE(FindStepTarget("Vamp", t));
    EXPECT_TRUE(t.is_limit);
    EXPECT_EQ(t.limit, Limit::Vamp);
    EXPECT_EQ(StepTargetUnit(t), "V");
    EXPECT_FALSE(FindStepTarget("Vbox", t));
    // Names are case-sensitive: Vbx is a target, vbx is not.
    EXPECT_FALSE(FindStepTarget("vbx", t));
    EXPECT_FALSE(FindStepTarget("", t));
}

}  // namespace
}  // namespace korvanel
