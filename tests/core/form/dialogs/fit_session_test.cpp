#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <vector>

#include "core/form/dialogs/fit_session.h"
#include "core/text/number_text.h"
#include "core/text/significant_text.h"
#include "../recording_design.h"
#include "support/temp_dir.h"

namespace korvanel {
namespace {

using testing::RecordingDesign;

// A driver in free air (Re 6 ohm, Le 0.5 mH, Lcms 30 mH, Cmms 0.4 mF,
// Rrms 40 ohm) sampled from 5 Hz to 2 kHz; with Bl 10 N/A and Sd 500 cm², Mms
// is 40 g and Vas 105 L. Another Cmms or Lcms measures it with a mass added
// or in a test box.
Measurement MeasuredDriver(double cmms = 0.4e-3, double lcms = 0.03) {
    Measurement m;
    m.kind = MeasurementKind::Impedance;
    m.name = "woofer.zma";
    for (int i = 0; i <= 260; ++i) {
        const double f = 5.0 * std::pow(10.0, i / 100.0);
        const std::complex<double> jw(0.0, 2.0 * std::numbers::pi * f);
        const std::complex<double> z = 6.0 + jw * 0.5e-3 + 1.0 / (1.0 / (jw * lcms) + jw * cmms + 1.0 / 40.0);
        m.freq.push_back(f);
        m.value.push_back(std::abs(z));
        m.phase.push_back(std::arg(z) * 180.0 / std::numbers::pi);
    }
    return m;
}

struct FitSessionTest : ::testing::Test {
    RecordingDesign design;
    std::vector<const Measurement*> previews;
    FitSession session{MeasuredDriver(), design, [this](const Measurement* p) { previews.push_back(p); }};
    void SetUp() override {
        design.design.Bl = 10.0;
        design.design.Sd = 0.05;
    }
};

TEST_F(FitSessionTest, AFitPreviewsTheModelAndApplyTypesItsValues) {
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

// What Apply types is what the fields show whole, and the preview is the
// model of exactly those values, not of the fit's own.
TEST_F(FitSessionTest, ApplyTypesWhatTheFieldsShowAndThePreviewIsOfIt) {
    // A measurement whose fit has many digits: Re 5.83456789, Cmms 0.41234567 mF.
    Measurement m = MeasuredDriver(0.41234567e-3);
    for (std::size_t i = 0; i < m.freq.size(); ++i) {
        const std::complex<double> z = std::polar(m.value[i], m.phase[i] * std::numbers::pi / 180.0) - 6.0 + 5.83456789;
        m.value[i] = std::abs(z);
        m.phase[i] = std::arg(z) * 180.0 / std::numbers::pi;
    }
    FitSession s(m, design, [this](const Measurement* p) { previews.push_back(p); });
    const FitOutcome outcome = s.Fit(FitRequest{});
    ASSERT_TRUE(outcome.ok) << outcome.error;
    EXPECT_EQ(outcome.report.front(), (FitReportLine{"Re", "5.835", "Ohm"}));
    ASSERT_NE(previews.back(), nullptr);
    const Measurement preview = *previews.back();
    s.Apply();
    FreeAirResult typed{};
    ASSERT_EQ(design.typed.size(), 6u);
    for (const auto& [field, text] : design.typed) {
        EXPECT_EQ(FormatFieldValue(ParseEditValue(text)), text) << text;
        EXPECT_LE(text.size(), 9u) << text;
        const double v = Info(field).conversion.ToStored(ParseEditValue(text));
        switch (field) {
            case InputField::Re: typed.Re = v; break;
            case InputField::Le: typed.Le = v; break;
            case InputField::Cms: typed.Cms = v; break;
            case InputField::Mms: typed.Mms = v; break;
            case InputField::Rms: typed.Rms = v; break;
            case InputField::Bl: typed.Bl = v; break;
            default: ADD_FAILURE() << Info(field).name;
        }
    }
    EXPECT_EQ(design.typed.front().second, "10");  // Bl kept
    for (std::size_t i = 0; i < preview.freq.size(); i += 13) {
        EXPECT_EQ(preview.value[i], std::abs(FreeAirImpedance(typed, preview.freq[i]))) << preview.freq[i];
    }
}

TEST_F(FitSessionTest, RefusalsAndCancelChangeNothing) {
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

// The measurement as a .zma file: frequency, magnitude, phase per line.
std::string WriteZma(const testing::TempDir& dir, const std::string& name, const Measurement& m) {
    std::string text;
    for (std::size_t i = 0; i < m.freq.size(); ++i) {
        text += FormatRoundTrip(m.freq[i]) + " " + FormatRoundTrip(m.value[i]) + " " + FormatRoundTrip(m.phase[i]) +
                "\n";
    }
    testing::WriteBytes(dir / name, text);
    return dir / name;
}

double Typed(const RecordingDesign& design, InputField field) {
    for (const auto& [f, text] : design.typed) {
        if (f == field) return ParseEditValue(text);
    }
    return NAN;
}

// Bl is not kept from the field (3) but measured: 10 g on the cone raise
// Cmms by 0.1 mF, and a 20 L box puts 57.12 mH beside Lcms.
TEST_F(FitSessionTest, BlAndMmsFromASecondMeasurement) {
    testing::TempDir dir;
    design.design.Bl = 3.0;
    const double lcbx = 100.0 * 0.020 * kAirCompliance / (0.05 * 0.05);
    const struct {
        FitSecond second;
        std::string path, value;
    } cases[] = {
        {FitSecond::AddedMass, WriteZma(dir, "loaded.zma", MeasuredDriver(0.5e-3)), "10"},
        {FitSecond::TestBox, WriteZma(dir, "boxed.zma", MeasuredDriver(0.4e-3, 1 / (1 / 0.03 + 1 / lcbx))), " 20 "},
    };
    for (const auto& c : cases) {
        FitRequest r;
        r.second = c.second;
        r.second_path = c.path;
        r.second_value = c.value;
        r.keep = FitKeep::Mms;  // a second measurement replaces the kept value
        const FitOutcome outcome = session.Fit(r);
        ASSERT_TRUE(outcome.ok) << c.path << ": " << outcome.error;
        EXPECT_EQ(outcome.report.size(), 12u);
        ASSERT_NE(previews.back(), nullptr);
        EXPECT_NEAR(previews.back()->value[100], session.Measured().value[100], 1e-6 * session.Measured().value[100]);
        session.Apply();
        EXPECT_NEAR(Typed(design, InputField::Bl), 10.0, 1e-6) << c.path;
        EXPECT_NEAR(Typed(design, InputField::Mms), 40.0, 1e-5) << c.path;  // g
        EXPECT_NEAR(Typed(design, InputField::Cms), 0.3, 1e-7) << c.path;   // mm/N
    }
}

// A second measurement that is missing, unreadable or of no use: a message,
// no preview, nothing to apply.
TEST_F(FitSessionTest, SecondMeasurementRefusals) {
    testing::TempDir dir;
    const std::string loaded = WriteZma(dir, "loaded.zma", MeasuredDriver(0.5e-3));
    const std::string same = WriteZma(dir, "same.zma", MeasuredDriver());
    testing::WriteBytes(dir / "response.frd", "20 80\n");
    const struct {
        FitSecond second;
        std::string path, value, message;  // a part of the message
    } cases[] = {
        {FitSecond::AddedMass, loaded, "", "Type the mass added to the cone in g"},
        {FitSecond::AddedMass, loaded, "0", "Type the mass added to the cone in g"},
        {FitSecond::TestBox, loaded, "20 L", "Type the test box's volume in L"},
        {FitSecond::AddedMass, " ", "10", "Choose the file of the driver measured with the mass added"},
        {FitSecond::TestBox, "", "20", "Choose the file of the driver measured in the test box"},
        {FitSecond::AddedMass, dir / "response.frd", "10", "response.frd: the fit takes an impedance measurement"},
        {FitSecond::AddedMass, dir / "none.zma", "10", "File not found"},
        {FitSecond::AddedMass, same, "10", "same.zma: its motional capacitance (Mms / Bl^2) does not grow"},
        {FitSecond::TestBox, loaded, "20", "loaded.zma: its motional inductance (Bl^2 Cms) is not below"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(session.Fit(FitRequest{}).ok);
        FitRequest r;
        r.second = c.second;
        r.second_path = c.path;
        r.second_value = c.value;
        const FitOutcome outcome = session.Fit(r);
        EXPECT_FALSE(outcome.ok) << c.message;
        EXPECT_NE(outcome.error.find(c.message), std::string::npos) << outcome.error;
        EXPECT_EQ(previews.back(), nullptr);
        EXPECT_FALSE(session.CanApply());
    }
    session.Apply();
    EXPECT_TRUE(design.typed.empty());
}

}  // namespace
}  // namespace korvanel
