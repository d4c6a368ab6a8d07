#include "core/fit/driver_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "core/model/math_helpers.h"
#include "fit_fixtures.h"

namespace korvanel {
namespace {

using testing::Drivers;
using testing::DriverTexts;
using testing::Relative;
using testing::SweptDriver;
using testing::WithNoise;

struct Expected {
    double Re, Le, Cms, Mms, Rms, Bl, fs, Qms, Qes, Qts, Vas;
};

// The reported values straight from their definitions.
Expected ExpectedOf(const ParameterSet& p) {
    Expected e{p.Re, p.Le, p.Cms, p.Mms, p.Rms, p.Bl, 0, 0, 0, 0, 0};
    e.fs = 1 / (2 * kPi * std::sqrt(p.Mms * p.Cms));
    e.Qms = 2 * kPi * e.fs * p.Mms / p.Rms;
    e.Qes = 2 * kPi * e.fs * p.Mms * p.Re / (p.Bl * p.Bl);
    e.Qts = 1 / (1 / e.Qms + 1 / e.Qes);
    e.Vas = p.Cms * p.Sd * p.Sd / 7.14e-6;
    return e;
}

void ExpectResult(const FreeAirResult& r, const Expected& e, double tol, const std::string& what) {
    const std::vector<std::pair<const char*, std::pair<double, double>>> values{
        {"Re", {r.Re, e.Re}},    {"Le", {r.Le, e.Le}},    {"Cms", {r.Cms, e.Cms}}, {"Mms", {r.Mms, e.Mms}},
        {"Rms", {r.Rms, e.Rms}}, {"Bl", {r.Bl, e.Bl}},    {"fs", {r.fs, e.fs}},    {"Qms", {r.Qms, e.Qms}},
        {"Qes", {r.Qes, e.Qes}}, {"Qts", {r.Qts, e.Qts}}, {"Vas", {r.Vas, e.Vas}},
    };
    for (const auto& [name, v] : values) {
        EXPECT_LT(Relative(v.first, v.second), tol) << what << " " << name << ": " << v.first << " vs " << v.second;
    }
}

FreeAirResult FitOk(const ImpedanceData& data, const FitBand& band, FitKeep keep, double kept, double Sd) {
    FreeAirResult r{};
    std::string error;
    EXPECT_TRUE(FitFreeAir(data, band, keep, kept, Sd, r, error)) << error;
    return r;
}

// Data of the model itself is matched exactly: every value comes back, by
// either kept value, over the whole sweep and over a band of it.
TEST(DriverFitTest, ExactDataGiveTheDriverBack) {
    for (const DriverTexts& d : Drivers()) {
        const SweptDriver driver(d);
        const ParameterSet& p = driver.Params();
        const Expected e = ExpectedOf(p);
        const ImpedanceData data = driver.Measure(Curve::Zspkr, true);
        for (const FitBand band : {FitBand{}, FitBand{15, 3000}}) {
            const std::string what = std::string(d.name) + " band " + std::to_string(band.low);
            const FreeAirResult by_bl = FitOk(data, band, FitKeep::Bl, p.Bl, p.Sd);
            ExpectResult(by_bl, e, 1e-6, what + " keep Bl");
            EXPECT_LT(by_bl.error_percent, 1e-6) << what;
            ExpectResult(FitOk(data, band, FitKeep::Mms, p.Mms, p.Sd), e, 1e-6, what + " keep Mms");
        }
    }
}

// With 1 % noise at each point the fit lands within 1 % of the truth: the
// noise of a single point, while a fit through about a thousand points
// averages it down well below that. Its error is the noise's own RMS: 1 %
// per part, so sqrt(2) % for complex values, 1 % for magnitudes.
TEST(DriverFitTest, NoisyDataAndMagnitudesAlone) {
    for (const DriverTexts& d : Drivers()) {
        const SweptDriver driver(d);
        const ParameterSet& p = driver.Params();
        for (bool with_phase : {true, false}) {
            const std::string what = std::string(d.name) + (with_phase ? " complex" : " magnitude");
            const ImpedanceData data = WithNoise(driver.Measure(Curve::Zspkr, with_phase), 0.01, 1234);
            const FreeAirResult r = FitOk(data, FitBand{}, FitKeep::Bl, p.Bl, p.Sd);
            ExpectResult(r, ExpectedOf(p), 0.01, what);
            EXPECT_NEAR(r.error_percent, with_phase ? std::sqrt(2.0) : 1.0, 0.1) << what;
        }
    }
}

// A lossy voice coil, K (jw)^0.7 in place of jwLe, lies outside the model:
// the fit still converges, near the true resonance, and its error is the RMS
// of the relative errors of its own curve against the data.
TEST(DriverFitTest, LossyVoiceCoilReportsItsResidual) {
    const SweptDriver driver(Drivers()[1]);
    const ParameterSet& p = driver.Params();
    const double K = 0.0138;  // as 0.9 mH near 1 kHz
    ImpedanceData data;
    std::vector<std::complex<double>> z;
    for (int i = 0; i <= 600; ++i) {
        const double f = 10 * std::pow(10.0, i / 200.0);
        const double w = 2 * kPi * f;
        const std::complex<double> ym(1 / p.Rrms, w * p.Cmms - 1 / (w * p.Lcms));
        z.push_back(p.Re + K * std::pow(std::complex<double>(0, w), 0.7) + 1.0 / ym);
        data.freq.push_back(f);
        data.magnitude.push_back(std::abs(z.back()));
        data.phase_deg.push_back(std::arg(z.back()) / kPi * 180);
    }
    const FreeAirResult r = FitOk(data, FitBand{}, FitKeep::Bl, p.Bl, p.Sd);
    double sum = 0;
    for (std::size_t i = 0; i < z.size(); ++i) sum += std::norm(FreeAirImpedance(r, data.freq[i]) - z[i]) / std::norm(z[i]);
    EXPECT_NEAR(r.error_percent, 100 * std::sqrt(sum / static_cast<double>(z.size())), 1e-9 * r.error_percent);
    EXPECT_GT(r.error_percent, 0.1);
    EXPECT_LT(Relative(r.fs, ExpectedOf(p).fs), 0.05);
}

// In the box the fit gives the box back; fc and Qtc are the driver's in that
// box without its losses: fs sqrt(1 + Vas/Vbx) and Qts sqrt(1 + Vas/Vbx).
TEST(DriverFitTest, BoxGivesVbxAndRbxBack) {
    struct BoxTexts {
        const char* Vbx;
        const char* Rbx;
    };
    for (const DriverTexts& d : Drivers()) {
        for (const BoxTexts b : {BoxTexts{"8", "0.6"}, BoxTexts{"60", "3"}}) {
            SweptDriver driver(d);
            driver.Type(InputField::Vbx, b.Vbx);
            driver.Type(InputField::Rbx, b.Rbx);
            const ParameterSet& p = driver.Params();
            const std::string what = std::string(d.name) + " in " + b.Vbx;
            const ImpedanceData data = driver.Measure(Curve::ZspkrInBox, true);
            BoxResult r{};
            std::string error;
            ASSERT_TRUE(FitInBox(data, FitBand{}, p, r, error)) << what << error;
            EXPECT_LT(Relative(r.Vbx, p.Vbx), 1e-6) << what;
            EXPECT_LT(Relative(r.Rbx, p.Rbx), 1e-6) << what;
            const Expected e = ExpectedOf(p);
            const double rise = std::sqrt(1 + e.Vas / p.Vbx);
            EXPECT_LT(Relative(r.fc, e.fs * rise), 1e-6) << what;
            EXPECT_LT(Relative(r.Qtc, e.Qts * rise), 1e-6) << what;
            EXPECT_LT(r.error_percent, 1e-6) << what;
            // The preview curve lies on the measurement.
            for (std::size_t i = 0; i < data.freq.size(); i += 100) {
                EXPECT_LT(Relative(std::abs(BoxImpedance(p, r, data.freq[i])), data.magnitude[i]), 1e-6) << what;
            }
        }
    }
}

// Every refusal says why in one line and leaves the result untouched.
TEST(DriverFitTest, Refusals) {
    const SweptDriver driver(Drivers()[0]);  // fs near 89 Hz
    const ParameterSet& p = driver.Params();
    const ImpedanceData good = driver.Measure(Curve::Zspkr, true);
    auto changed = [&good](auto change) {
        ImpedanceData d = good;
        change(d);
        return d;
    };
    struct Case {
        const char* name;
        ImpedanceData data;
        FitBand band;
        FitKeep keep;
        double kept, Sd;
        const char* message;  // a part of the message
    };
    // Every hundredth point, 10 Hz to 5 kHz: ten points.
    ImpedanceData sparse;
    for (std::size_t i = 0; i <= 900; i += 100) {
        sparse.freq.push_back(good.freq[i]);
        sparse.magnitude.push_back(good.magnitude[i]);
        sparse.phase_deg.push_back(good.phase_deg[i]);
    }
    const std::vector<Case> cases{
        {"no peak above fs", good, {200, 10000}, FitKeep::Bl, p.Bl, p.Sd, "no resonance peak"},
        {"no peak below fs", good, {10, 60}, FitKeep::Bl, p.Bl, p.Sd, "no resonance peak"},
        {"nine points", sparse, {sparse.freq[1], sparse.freq[9]}, FitKeep::Bl, p.Bl, p.Sd, "holds 9 measurement points"},
        {"empty band", good, {20000, 30000}, FitKeep::Bl, p.Bl, p.Sd, "holds no measurement points"},
        {"low equals high", good, {100, 100}, FitKeep::Bl, p.Bl, p.Sd, "low end of the fit band"},
        {"low above high", good, {200, 100}, FitKeep::Bl, p.Bl, p.Sd, "low end of the fit band"},
        {"fewer magnitudes", changed([](ImpedanceData& d) { d.magnitude.pop_back(); }), {}, FitKeep::Bl, p.Bl,
         p.Sd, "1001 frequencies but 1000 magnitudes"},
        {"fewer phases", changed([](ImpedanceData& d) { d.phase_deg.pop_back(); }), {}, FitKeep::Bl, p.Bl, p.Sd,
         "1001 frequencies but 1000 phases"},
        {"frequencies not increasing", changed([](ImpedanceData& d) { d.freq[5] = d.freq[4]; }), {}, FitKeep::Bl,
         p.Bl, p.Sd, "increasing"},
        {"zero magnitude", changed([](ImpedanceData& d) { d.magnitude[3] = 0; }), {}, FitKeep::Bl, p.Bl, p.Sd,
         "magnitudes"},
        {"phase not finite", changed([](ImpedanceData& d) { d.phase_deg[3] = NAN; }), {}, FitKeep::Bl, p.Bl,
         p.Sd, "phases"},
        {"zero Bl", good, {}, FitKeep::Bl, 0, p.Sd, "Bl must be positive"},
        {"negative Mms", good, {}, FitKeep::Mms, -0.004, p.Sd, "Mms must be positive"},
        {"zero Sd", good, {}, FitKeep::Bl, p.Bl, 0, "Sd must be positive"},
        {"no data", ImpedanceData{}, {}, FitKeep::Bl, p.Bl, p.Sd, "holds no measurement points"},
    };
    for (const Case& c : cases) {
        FreeAirResult r{};
        r.Re = -1;
        std::string error;
        EXPECT_FALSE(FitFreeAir(c.data, c.band, c.keep, c.kept, c.Sd, r, error)) << c.name;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.name;
        EXPECT_EQ(r.Re, -1) << c.name;
    }
    // Ten points, the band's ends included, are enough.
    FreeAirResult r{};
    std::string error;
    ASSERT_TRUE(FitFreeAir(sparse, {sparse.freq[0], sparse.freq[9]}, FitKeep::Bl, p.Bl, p.Sd, r, error)) << error;
    EXPECT_LT(Relative(r.Rms, p.Rms), 1e-6);

    // In the box, an unusable driver.
    const char* fields[] = {"Re", "Cms", "Mms", "Rms", "Bl", "Sd"};
    for (const char* name : fields) {
        ParameterSet bad = p;
        InputField f{};
        ASSERT_TRUE(FindInputField(name, f));
        bad.Input(f) = 0;
        BoxResult b{};
        EXPECT_FALSE(FitInBox(good, FitBand{}, bad, b, error)) << name;
        EXPECT_EQ(error, std::string(name) + " must be positive to fit the impedance");
    }
}

}  // namespace
}  // namespace korvanel
