#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <vector>

#include "core/form/fit_session.h"
#include "core/text/number_text.h"
#include "recording_design.h"

namespace korvanel {
namespace {

using testing::RecordingDesign;

// A driver in free air (Re 6 ohm, Le 0.5 mH, Lcms 30 mH, Cmms 0.4 mF,
// Rrms 40 ohm) sampled from 5 Hz to 2 kHz.
Measurement Driver() {
    Measurement m;
    m.kind = MeasurementKind::Impedance;
    m.name = "woofer.zma";
    for (int i = 0; i <= 260; ++i) {
        const double f = 5.0 * std::pow(10.0, i / 100.0);
        const std::complex<double> jw(0.0, 2.0 * std::numbers::pi * f);
        const std::complex<double> z = 6.0 + jw * 0.5e-3 + 1.0 / (1.0 / (jw * 0.03) + jw * 0.4e-3 + 1.0 / 40.0);
        m.freq.push_back(f);
        m.value.push_back(std::abs(z));
        m.phase.push_back(std::arg(z) * 180.0 / std::numbers::pi);
    }
    return m;
}

struct SessionFixture : ::testing::Test {
    RecordingDesign design;
    std::vector<const Measurement*> previews;
    FitSession session{Driver(), design, [this](const Measurement* p) { previews.push_back(p); }};
    void SetUp() override {
        design.design.Bl = 10.0;
        design.design.Sd = 0.05;
    }
};

TEST_F(SessionFixture, AFitPreviewsTheModelAndApplyTypesItsValues) {
    const FitOutcome outcome = session.Fit(FitRequest{});
    ASSERT_TRUE(outcome.ok) << outcome.error;
    ASSERT_FALSE(outcome.report.empty());
    EXPECT_EQ(outcome.report.front().name, "Re");
    EXPECT_EQ(outcome.report.back().name, "error");
    ASSERT_EQ(previews.size(), 1u);
    ASSERT_NE(previews.back(), nullptr);
    // The model's curve at the measurement's frequencies lies on the data.
    const Measurement& preview = *previews.back();
    ASSERT_EQ(preview.freq, session.Measured().freq);
    for (std::size_t i = 0; i < preview.value.size(); i += 20) {
        EXPECT_NEAR(preview.value[i], session.Measured().value[i], 1e-6 * session.Measured().value[i]);
        EXPECT_NEAR(preview.phase[i], session.Measured().phase[i], 1e-4);
    }
    ASSERT_TRUE(session.CanApply());
    session.Apply();
    EXPECT_EQ(previews.back(), nullptr);
    EXPECT_EQ(design.recalculations, 1);
    // Bl kept at 10: Cms = Lcms / Bl², shown in mm/N.
    for (const auto& [field, text] : design.typed) {
        if (field == InputField::Cms) {
            EXPECT_NEAR(ParseEditValue(text), 0.03 / 100.0 * 1000.0, 1e-7) << text;
        }
        if (field == InputField::Re) {
            EXPECT_NEAR(ParseEditValue(text), 6.0, 1e-6) << text;
        }
    }
    session.Apply();  // nothing left to apply
    EXPECT_EQ(design.recalculations, 1);
}

TEST_F(SessionFixture, RefusalsAndCancelChangeNothing) {
    const struct {
        const char* low;
        const char* high;
    } bad_bands[] = {{"x", ""}, {"100", "50"}, {"-5", ""}, {"", "0"}, {"20", "20"}};
    for (const auto& b : bad_bands) {
        FitRequest r;
        r.band_low = b.low;
        r.band_high = b.high;
        const FitOutcome outcome = session.Fit(r);
        EXPECT_FALSE(outcome.ok) << b.low << "-" << b.high;
        EXPECT_NE(outcome.error.find("band"), std::string::npos);
        EXPECT_EQ(previews.back(), nullptr);
        EXPECT_FALSE(session.CanApply());
    }
    // A band without the peak: the fit itself refuses.
    FitRequest above;
    above.band_low = "500";
    EXPECT_FALSE(session.Fit(above).ok);
    EXPECT_FALSE(session.CanApply());
    // A good fit, then Cancel: the preview ends and nothing is typed.
    FitRequest band;
    band.band_low = " 10 ";
    band.band_high = "1000";
    ASSERT_TRUE(session.Fit(band).ok);
    session.Cancel();
    EXPECT_EQ(previews.back(), nullptr);
    session.Apply();
    EXPECT_TRUE(design.typed.empty());
}

}  // namespace
}  // namespace korvanel
