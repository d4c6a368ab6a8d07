/*
 * Checks the conversion between a maker's data sheet and a driver's physical values:
 * DriverFromDataSheet goes one way, ThieleSmallOf goes back. Woofer gives a sheet whose results
 * are worked out by hand, and the tests edit its fields to get other sheets. Those that fix the
 * driver must agree with each other; those that leave something open or contradict themselves must
 * be refused with a reason.
 */
#include "core/drivers/thiele_small.h"

#include <gtest/gtest.h>

#include <cmath>

namespace korvanel {
namespace {

// A 10-inch woofer's sheet: fs 25 Hz, Qms 5, Qes 0.4, Vas 100 L, Re 6.2 Ohm,
// Le 1 mH, Sd 530 cm². By hand, with w = 2π·25 = 157.0796 1/s:
//   Cms = 0.1·7.14e-6 / 0.053² = 2.541830e-4 m/N
//   Mms = 1 / (w² Cms)         = 0.1594461 kg
//   Rms = w Mms / Qms          = 5.009145 kg/s
//   Bl  = sqrt(w Mms Re / Qes) = 19.70301 N/A
//   Qts = 1 / (1/5 + 1/0.4)    = 0.3703704
DataSheet Woofer() {
    // Values are in SI units: 100 L is 0.1 m³ and 530 cm² is 0.053 m². Qts and Bl are not filled
    // in, so a test can add them.
    DataSheet s;
    s.fs = 25;
    s.Qms = 5;
    s.Qes = 0.4;
    s.Vas = 0.1;
    s.Re = 6.2;
    s.Le = 0.001;
    s.Sd = 0.053;
    return s;
}

// The tolerance is relative to want. A NaN result fails, because an ordered comparison with NaN is
// false.
void ExpectRelative(double got, double want, double tolerance, const char* what) {
    EXPECT_LE(std::abs(got - want), tolerance * std::abs(want)) << what << ": " << got << " vs " << want;
}

TEST(ThieleSmallTest, HandComputedWoofer) {
    Driver d;
    d.name = "kept";
    std::string error;
    ASSERT_TRUE(DriverFromDataSheet(Woofer(), d, error)) << error;
    EXPECT_EQ(d.name, "kept");
    // The hand values carry seven digits, so 1e-6 is about as close as they allow.
    ExpectRelative(d.Cms, 2.541830e-4, 1e-6, "Cms");
    ExpectRelative(d.Mms, 0.1594461, 1e-6, "Mms");
    ExpectRelative(d.Rms, 5.009145, 1e-6, "Rms");
    ExpectRelative(d.Bl, 19.70301, 1e-6, "Bl");
    EXPECT_EQ(d.Re, 6.2);
    EXPECT_EQ(d.Le, 0.001);
    EXPECT_EQ(d.Sd, 0.053);
    // Neither is on the sheet, so both come out as 0.
    EXPECT_EQ(d.Xmax, 0);
    EXPECT_EQ(d.Pe, 0);
    ExpectRelative(ThieleSmallOf(d).Qts, 0.3703704, 1e-6, "Qts");
}

// Each way a sheet may fix the driver gives the same driver, and shown back as
// T/S it gives the sheet's numbers.
TEST(ThieleSmallTest, EveryCompleteSheetRoundTrips) {
    Driver reference;
    std::string error;
    ASSERT_TRUE(DriverFromDataSheet(Woofer(), reference, error));
    const ThieleSmall ts = ThieleSmallOf(reference);
    struct Variant {
        const char* name;
        void (*edit)(DataSheet&, const ThieleSmall&);
    };
    // A missing quantity follows from the relations above. With Qts and Qms, 1/Qes = 2.7 - 0.2 =
    // 2.5, so Qes = 0.4. Without Vas, Mms = Bl² Qes / (w Re) = 388.21 · 0.4 / 973.89 = 0.15945 kg,
    // and Cms follows from fs. The last entry gives more than is needed, which is accepted because
    // the values agree.
    const Variant variants[] = {
        {"Qms Qes Vas", [](DataSheet&, const ThieleSmall&) {}},
        {"Qts Qms Vas", [](DataSheet& s, const ThieleSmall& t) { s.Qes = kNotGiven, s.Qts = t.Qts; }},
        {"Qts Qes Vas", [](DataSheet& s, const ThieleSmall& t) { s.Qms = kNotGiven, s.Qts = t.Qts; }},
        {"Qms Bl Vas", [](DataSheet& s, const ThieleSmall& t) { s.Qes = kNotGiven, s.Bl = t.Bl; }},
        {"Qts Bl Vas", [](DataSheet& s, const ThieleSmall& t) { s.Qes = s.Qms = kNotGiven, s.Qts = t.Qts, s.Bl = t.Bl; }},
        {"Qms Qes Bl", [](DataSheet& s, const ThieleSmall& t) { s.Vas = kNotGiven, s.Bl = t.Bl; }},
        {"Qts Qes Bl", [](DataSheet& s, const ThieleSmall& t) { s.Vas = s.Qms = kNotGiven, s.Qts = t.Qts, s.Bl = t.Bl; }},
        {"all of them", [](DataSheet& s, const ThieleSmall& t) { s.Qts = t.Qts, s.Bl = t.Bl; }},
    };
    for (const Variant& v : variants) {
        DataSheet s = Woofer();
        v.edit(s, ts);
        s.Xmax = 6.5;
        s.Pe = 0;
        Driver d;
        ASSERT_TRUE(DriverFromDataSheet(s, d, error)) << v.name << ": " << error;
        // The first tuple fixes the element type, which the braced entries after it take. The
        // added values came from ts at full precision, so only rounding separates the results and
        // 1e-12 is enough.
        for (const auto& [got, want, what] : {std::tuple{d.Cms, reference.Cms, "Cms"}, {d.Mms, reference.Mms, "Mms"},
                                              {d.Rms, reference.Rms, "Rms"}, {d.Bl, reference.Bl, "Bl"}}) {
            ExpectRelative(got, want, 1e-12, what);
        }
        EXPECT_EQ(d.Xmax, 6.5);
        const ThieleSmall back = ThieleSmallOf(d);
        ExpectRelative(back.fs, 25, 1e-12, v.name);
        ExpectRelative(back.Qms, 5, 1e-12, v.name);
        ExpectRelative(back.Qes, 0.4, 1e-12, v.name);
        ExpectRelative(back.Vas, 0.1, 1e-12, v.name);
    }
}

TEST(ThieleSmallTest, RefusesIncompleteOrInconsistentSheetsSayingWhy) {
    struct Case {
        const char* what;
        void (*edit)(DataSheet&);
        const char* message_part;
    };
    // A Bl of 19 instead of 19.703 implies Qes = 0.4 · (19.703 / 19)² = 0.430. With Qms 5 that
    // makes Qts 0.396, so a sheet's 0.3 disagrees, and 0.9 cannot be, since Qts lies below both
    // Qes and Qms. A zero fs is a wrong value, not a missing one, and gets a different message.
    const Case cases[] = {
        {"no fs", [](DataSheet& s) { s.fs = kNotGiven; }, "missing fs"},
        {"no Re, Sd", [](DataSheet& s) { s.Re = s.Sd = kNotGiven; }, "missing Re, Sd"},
        {"no Le", [](DataSheet& s) { s.Le = kNotGiven; }, "missing Le"},
        {"no Vas or Bl", [](DataSheet& s) { s.Vas = kNotGiven; }, "missing Vas"},
        {"no Qes, Qts or Bl", [](DataSheet& s) { s.Qes = kNotGiven; }, "missing Qes"},
        {"no Qms or Qts", [](DataSheet& s) { s.Qms = kNotGiven; }, "missing Qms"},
        {"only Qts", [](DataSheet& s) { s.Qms = s.Qes = kNotGiven, s.Qts = 0.3; }, "missing Qes"},
        {"Qts too high", [](DataSheet& s) { s.Qes = kNotGiven, s.Qts = 6; }, "below both"},
        {"three Qs disagree", [](DataSheet& s) { s.Qts = 0.3; }, "Qts disagrees"},
        {"Bl disagrees", [](DataSheet& s) { s.Bl = 19; }, "Bl disagrees"},
        {"Qts disagrees with Bl", [](DataSheet& s) { s.Qes = kNotGiven, s.Bl = 19, s.Qts = 0.3; }, "disagrees"},
        {"Qts above Bl's Qes", [](DataSheet& s) { s.Qes = s.Qms = kNotGiven, s.Bl = 19, s.Qts = 0.9; }, "below Qes"},
        {"zero fs", [](DataSheet& s) { s.fs = 0; }, "fs must be a positive"},
        {"negative Vas", [](DataSheet& s) { s.Vas = -0.1; }, "Vas must be a positive"},
        {"infinite Bl", [](DataSheet& s) { s.Bl = INFINITY; }, "Bl must be a positive"},
        {"negative Le", [](DataSheet& s) { s.Le = -1e-3; }, "Le must be"},
        {"negative Xmax", [](DataSheet& s) { s.Xmax = -1; }, "Xmax must be"},
    };
    for (const Case& c : cases) {
        DataSheet s = Woofer();
        c.edit(s);
        Driver d;
        // A marker value that is not on the sheet, to show that a refusal leaves it alone.
        d.Sd = 42;
        std::string error;
        EXPECT_FALSE(DriverFromDataSheet(s, d, error)) << c.what;
        EXPECT_NE(error.find(c.message_part), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(d.Sd, 42) << c.what;
    }
}

}  // namespace
}  // namespace korvanel
