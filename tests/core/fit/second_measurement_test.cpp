#include "core/fit/second_measurement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <string>
#include <vector>

#include "core/fit/impedance_model.h"
#include "core/model/math_helpers.h"
#include "fit_fixtures.h"

namespace korvanel {
namespace {

// An 8-inch woofer, SI: Re 5.5 Ohm, Le 0.6 mH, Bl 7.3 N/A, Mms 22 g, Cms 0.8 mm/N, Rms 1.1 kg/s, Sd 220 cm².
struct Driver {
    double Re = 5.5, Le = 0.6e-3, Bl = 7.3, Mms = 0.022, Cms = 0.8e-3, Rms = 1.1, Sd = 0.022;
};

using testing::Relative;

// The model's impedance, 10 Hz to 10 kHz in 601 points, with each point's
// magnitude and phase moved by up to `noise` (relative, and that many
// radians), from a fixed seed, so every run sees the same data.
ImpedanceData Measure(const FreeAirElements& e, const BoxElements* box, double noise = 0, unsigned seed = 1) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> spread(-noise, noise);
    ImpedanceData d;
    for (int i = 0; i <= 600; ++i) {
        const double f = 10 * std::pow(10.0, i / 200.0);
        const std::complex<double> z = box ? BoxModel(e, *box, f) : FreeAirModel(e, f);
        d.freq.push_back(f);
        d.magnitude.push_back(std::abs(z) * (1 + spread(rng)));
        d.phase_deg.push_back((std::arg(z) + spread(rng)) / kPi * 180);
    }
    return d;
}

ImpedanceData FreeAir(const Driver& p, double added_mass = 0, double noise = 0, unsigned seed = 1) {
    return Measure(DriverElements(p.Re, p.Le, p.Cms, p.Mms + added_mass, p.Rms, p.Bl), nullptr, noise, seed);
}

// In a closed box of `volume` with losses Rbx.
ImpedanceData InBox(const Driver& p, double volume, double Rbx, double noise = 0, unsigned seed = 1) {
    const BoxElements box = BoxElementsOf(volume, Rbx, p.Bl, p.Sd);
    return Measure(DriverElements(p.Re, p.Le, p.Cms, p.Mms, p.Rms, p.Bl), &box, noise, seed);
}

void ExpectDriver(const FreeAirResult& r, const Driver& p, double tol, const std::string& what) {
    EXPECT_LT(Relative(r.Bl, p.Bl), tol) << what << " Bl " << r.Bl;
    EXPECT_LT(Relative(r.Mms, p.Mms), tol) << what << " Mms " << r.Mms;
    EXPECT_LT(Relative(r.Cms, p.Cms), tol) << what << " Cms " << r.Cms;
    EXPECT_LT(Relative(r.Rms, p.Rms), tol) << what << " Rms " << r.Rms;
    EXPECT_LT(Relative(r.Re, p.Re), tol) << what << " Re " << r.Re;
    const double fs = 1 / (2 * kPi * std::sqrt(p.Mms * p.Cms));
    EXPECT_LT(Relative(r.fs, fs), tol) << what << " fs";
    EXPECT_LT(Relative(r.Qes, 2 * kPi * fs * p.Mms * p.Re / (p.Bl * p.Bl)), tol) << what << " Qes";
    EXPECT_LT(Relative(r.Vas, p.Cms * p.Sd * p.Sd / kAirCompliance), tol) << what << " Vas";
}

std::vector<SecondMeasurement> Loaded(const Driver& p, const std::vector<double>& masses, double noise = 0) {
    std::vector<SecondMeasurement> loaded;
    unsigned seed = 2;
    for (double m : masses) loaded.push_back({FreeAir(p, m, noise, seed++), m});
    return loaded;
}

// The model's own curves give the driver back, by one or two added masses
// (whose Bl alone then agree) and by a test box with or without losses.
TEST(SecondMeasurementTest, ExactDataGiveBlAndMmsBack) {
    const Driver p;
    const ImpedanceData bare = FreeAir(p);
    for (const std::vector<double>& masses : {std::vector<double>{0.010}, std::vector<double>{0.010, 0.020}}) {
        const std::string what = std::to_string(masses.size()) + " masses";
        SecondFitResult r;
        SecondFitError error;
        ASSERT_TRUE(FitAddedMass(bare, Loaded(p, masses), FitBand{}, p.Sd, r, error)) << what << error.message;
        ExpectDriver(r.driver, p, 1e-6, what);
        EXPECT_EQ(r.has_spread, masses.size() > 1) << what;
        if (r.has_spread) {
            EXPECT_LT(Relative(r.bl_min, p.Bl), 1e-6);
            EXPECT_LT(Relative(r.bl_max, p.Bl), 1e-6);
            EXPECT_LT(r.bl_spread_percent, 1e-4);
        }
    }
    for (double Rbx : {1e-9, 2.0}) {
        SecondFitResult r;
        SecondFitError error;
        ASSERT_TRUE(FitTestBox(bare, {InBox(p, 0.020, Rbx), 0.020}, FitBand{}, p.Sd, r, error)) << error.message;
        ExpectDriver(r.driver, p, 1e-6, "test box Rbx " + std::to_string(Rbx));
        EXPECT_FALSE(r.has_spread);
    }
}

// With every point off by up to 1 % (and 0.01 rad), Bl and Mms land within
// a few per cent; the masses' Bl alone then disagree, and the spread says by
// how much, around the fitted Bl.
TEST(SecondMeasurementTest, NoisyDataStayClose) {
    const Driver p;
    const ImpedanceData bare = FreeAir(p, 0, 0.01);
    SecondFitResult r;
    SecondFitError error;
    ASSERT_TRUE(FitAddedMass(bare, Loaded(p, {0.010, 0.020}, 0.01), FitBand{}, p.Sd, r, error)) << error.message;
    ExpectDriver(r.driver, p, 0.03, "added mass");
    EXPECT_GT(r.bl_spread_percent, 0);
    EXPECT_NEAR(r.bl_spread_percent, 100 * (r.bl_max - r.bl_min) / r.driver.Bl, 1e-9);
    EXPECT_LE(r.bl_min, r.bl_max);
    EXPECT_LT(r.bl_spread_percent, 5);

    ASSERT_TRUE(FitTestBox(bare, {InBox(p, 0.020, 2.0, 0.01, 7), 0.020}, FitBand{}, p.Sd, r, error))
        << error.message;
    ExpectDriver(r.driver, p, 0.03, "test box");
}

// Every refusal names its reason and the file it is about, and leaves the result untouched.
TEST(SecondMeasurementTest, Refusals) {
    const Driver p;
    const ImpedanceData bare = FreeAir(p);
    const ImpedanceData boxed = InBox(p, 0.020, 2.0);
    Driver lighter = p;
    lighter.Mms = 0.015;
    struct Case {
        const char* name;
        bool test_box;
        std::vector<SecondMeasurement> loaded;
        SecondMeasurement box;
        ImpedanceData free_air;
        double Sd;
        const char* message;  // a part of the message
        std::size_t file;
    };
    const std::vector<Case> cases{
        {"no mass", false, {}, {}, bare, p.Sd, "needs a measurement with a mass added", kNoFile},
        {"zero mass", false, {{FreeAir(p, 0.01), 0.01}, {FreeAir(p, 0.02), 0}}, {}, bare, p.Sd, "must be positive",
         2},
        {"negative mass", false, {{FreeAir(p, 0.01), -0.01}}, {}, bare, p.Sd, "must be positive", 1},
        {"mass not finite", false, {{FreeAir(p, 0.01), NAN}}, {}, bare, p.Sd, "must be positive", 1},
        {"lighter cone", false, {{FreeAir(lighter), 0.01}}, {}, bare, p.Sd, "does not grow with the added mass",
         1},
        {"same file twice", false, {{bare, 0.01}}, {}, bare, p.Sd, "does not grow with the added mass", 1},
        {"loaded file unusable", false, {{ImpedanceData{}, 0.01}}, {}, bare, p.Sd, "no measurement points", 1},
        {"free-air file unusable", false, {{FreeAir(p, 0.01), 0.01}}, {}, ImpedanceData{}, p.Sd,
         "no measurement points", 0},
        {"masses disagree", false, {{FreeAir(p, 0.01), 0.01}, {FreeAir(p, 0.001), 0.5}}, {}, bare, p.Sd,
         "give no positive Bl and Mms", kNoFile},
        {"zero volume", true, {}, {boxed, 0}, bare, p.Sd, "volume must be positive", 1},
        {"zero Sd", true, {}, {boxed, 0.02}, bare, 0, "Sd must be positive", kNoFile},
        {"box file in free air", true, {}, {bare, 0.02}, bare, p.Sd, "is not below the free-air one", 1},
        {"box file unusable", true, {}, {ImpedanceData{}, 0.02}, bare, p.Sd, "no measurement points", 1},
    };
    for (const Case& c : cases) {
        SecondFitResult r;
        r.driver.Bl = -1;
        SecondFitError error;
        const bool ok = c.test_box ? FitTestBox(c.free_air, c.box, {}, c.Sd, r, error)
                                   : FitAddedMass(c.free_air, c.loaded, {}, c.Sd, r, error);
        EXPECT_FALSE(ok) << c.name;
        EXPECT_NE(error.message.find(c.message), std::string::npos) << c.name << ": " << error.message;
        EXPECT_EQ(error.message.find('\n'), std::string::npos) << c.name;
        EXPECT_EQ(error.file, c.file) << c.name;
        EXPECT_EQ(r.driver.Bl, -1) << c.name;
    }
}

}  // namespace
}  // namespace korvanel
