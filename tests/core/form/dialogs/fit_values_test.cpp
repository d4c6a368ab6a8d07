/*
 * Checks the two kinds of text made from a fit result: the report lines to be read and the field
 * texts to be typed into a parameter form. Both start from the same SI constants and are compared
 * as exact strings, at the default nine significant digits and again at the dialog's precision.
 * The field texts are then written one by one into a ParameterForm, and its Params() are read back
 * to show that text, unit conversion and derived elements agree. The last test covers turning a
 * measurement into impedance data.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/form/dialogs/fit_values.h"
#include "core/form/main/memory_fields.h"
#include "core/form/main/parameter_form.h"
#include "core/text/number_text.h"
#include "core/text/significant_text.h"

namespace korvanel {
namespace {

// SI values with more digits than the report shows.
constexpr FreeAirResult kFreeAir{5.8,   0.000512345678, 0.00110000000049, 0.0251234567891, 1.2, 7.5,
                                 30.1234567891, 4.5, 0.4, 0.367346938775, 0.03851234567891, 0.123};
// 45.00000004 has ten significant digits, so at nine it must collapse to "45", and 1.5e-7 is small
// enough to be printed with an exponent.
constexpr BoxResult kBox{0.0201, 0.8, 45.00000004, 0.7071067811865, 1.5e-7};

using Texts = std::vector<std::pair<InputField, std::string>>;

TEST(FitValuesTest, ReportInTheFieldsDisplayUnitsToNineDigits) {
    // Values are scaled to the display unit before they are rounded: Vas 0.03851234567891 becomes
    // 38.51234567891 and then "38.5123457". Trailing zeros are dropped, so Cms 1.10000000049
    // prints as "1.1". A quantity without a unit keeps an empty unit string.
    EXPECT_EQ(FitReport(kFreeAir), (std::vector<FitReportLine>{{"Re", "5.8", "Ohm"},
                                                               {"Le", "0.512345678", "mH"},
                                                               {"Cms", "1.1", "mm/N"},
                                                               {"Mms", "25.1234568", "g"},
                                                               {"Rms", "1.2", "kg/s"},
                                                               {"Bl", "7.5", "N/A"},
                                                               {"fs", "30.1234568", "Hz"},
                                                               {"Qms", "4.5", ""},
                                                               {"Qes", "0.4", ""},
                                                               {"Qts", "0.367346939", ""},
                                                               {"Vas", "38.5123457", "dm3"},
                                                               {"error", "0.123", "%"}}));
    EXPECT_EQ(FitReport(kBox), (std::vector<FitReportLine>{{"Vbx", "20.1", "dm3"},
                                                           {"Rbx", "0.8", "kg/s"},
                                                           {"fc", "45", "Hz"},
                                                           {"Qtc", "0.707106781", ""},
                                                           {"error", "1.5e-07", "%"}}));
    // A second measurement adds its spread after the free-air lines, only with several added masses.
    SecondFitResult second{kFreeAir, false, 0, 0, 0};
    // With the flag false the three zeros are left out altogether, not printed as zero lines.
    EXPECT_EQ(FitReport(second), FitReport(kFreeAir));
    second = {kFreeAir, true, 7.4123456789, 7.6, 2.4987654321};
    std::vector<FitReportLine> with_spread = FitReport(kFreeAir);
    // The expected lines are appended to the free-air report, which pins their place at the end as
    // well as their text: 2.4987654321 is cut to "2.49876543".
    with_spread.insert(with_spread.end(), {{"Bl_min", "7.41234568", "N/A"}, {"Bl_max", "7.6", "N/A"},
                                           {"spread", "2.49876543", "%"}});
    EXPECT_EQ(FitReport(second), with_spread);
}

// The report's nine digits, Bl first; typed into a form they give the
// result's values to those digits, and the derived elements follow the typed ones.
TEST(FitValuesTest, FieldTextsReadBackAndTypeTheResult) {
    const Texts texts = FittedFieldTexts(kFreeAir);
    std::vector<InputField> order;
    for (const auto& [f, text] : texts) order.push_back(f);
    // The order matters because the texts are written one at a time and Lcms, Cmms and Rrms all
    // depend on Bl. Only these six quantities are typed; fs, the Q values, Vas and the error are
    // reported but have no field text.
    EXPECT_EQ(order, (std::vector<InputField>{InputField::Bl, InputField::Re, InputField::Le, InputField::Cms,
                                              InputField::Mms, InputField::Rms}));
    EXPECT_EQ(texts[2].second, "0.512345678");
    EXPECT_EQ(FittedFieldTexts(kBox), (Texts{{InputField::Vbx, "20.1"}, {InputField::Rbx, "0.8"}}));

    ParameterForm form;
    MemoryInputFields fields(form);
    form.WriteDefaults(fields);
    // Starting from the form's own set lets the loops below ask for any fitted value by its field;
    // the eight fitted elements then replace the defaults.
    ParameterSet expected = form.Params();
    expected.Re = kFreeAir.Re, expected.Le = kFreeAir.Le, expected.Cms = kFreeAir.Cms;
    expected.Mms = kFreeAir.Mms, expected.Rms = kFreeAir.Rms, expected.Bl = kFreeAir.Bl;
    expected.Vbx = kBox.Vbx, expected.Rbx = kBox.Rbx;
    Texts all = texts;
    for (const auto& t : FittedFieldTexts(kBox)) all.push_back(t);
    for (const auto& [f, text] : all) {
        const double shown = Info(f).conversion.ToShown(expected.Input(f));
        // Rounding to nine significant digits moves a value by at most half a unit in the ninth
        // digit. That is relatively largest when the leading digit is 1: 5e-9 on 1.00000000. The
        // tolerance is scaled by the value, so it needs positive values, which all eight are.
        EXPECT_NEAR(ParseEditValue(text), shown, 5e-9 * shown) << text;
        fields.WriteText(f, text);
    }
    const ParameterSet& q = form.Params();
    for (const auto& [f, text] : all) EXPECT_NEAR(q.Input(f), expected.Input(f), 5e-9 * expected.Input(f));
    // These compare doubles exactly, so the order of the operations counts: Bl * Cms * Bl can
    // differ in the last bit from Bl * Bl * Cms. Rearranging the form's formulas can fail here
    // even when they stay mathematically equal.
    EXPECT_EQ(q.Lcms, q.Bl * q.Cms * q.Bl);
    EXPECT_EQ(q.Cmms, q.Mms / q.Bl / q.Bl);
    EXPECT_EQ(q.Rrms, q.Bl * q.Bl / q.Rms);
}

// The fit dialog reports four digits and types each field as the field
// shows it whole; what the fields then read is the result it previews.
TEST(FitValuesTest, DialogReportsFourDigitsAndTypesWhatTheFieldsShow) {
    // Four significant digits apply after scaling, so 25.1234567891 g gives "25.12" and
    // 0.512345678 mH gives "0.5123". Values that are already shorter, such as 5.8, are not padded.
    EXPECT_EQ(FitReport(kFreeAir, FitDigits::Dialog), (std::vector<FitReportLine>{{"Re", "5.8", "Ohm"},
                                                                                   {"Le", "0.5123", "mH"},
                                                                                   {"Cms", "1.1", "mm/N"},
                                                                                   {"Mms", "25.12", "g"},
                                                                                   {"Rms", "1.2", "kg/s"},
                                                                                   {"Bl", "7.5", "N/A"},
                                                                                   {"fs", "30.12", "Hz"},
                                                                                   {"Qms", "4.5", ""},
                                                                                   {"Qes", "0.4", ""},
                                                                                   {"Qts", "0.3673", ""},
                                                                                   {"Vas", "38.51", "dm3"},
                                                                                   {"error", "0.123", "%"}}));
    EXPECT_EQ(FitReport(kBox, FitDigits::Dialog), (std::vector<FitReportLine>{{"Vbx", "20.1", "dm3"},
                                                                               {"Rbx", "0.8", "kg/s"},
                                                                               {"fc", "45", "Hz"},
                                                                               {"Qtc", "0.7071", ""},
                                                                               {"error", "1.5e-07", "%"}}));
    const SecondFitResult second{kFreeAir, true, 7.4123456789, 7.6, 2.4987654321};
    const std::vector<FitReportLine> lines = FitReport(second, FitDigits::Dialog);
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines[12], (FitReportLine{"Bl_min", "7.412", "N/A"}));
    EXPECT_EQ(lines[14], (FitReportLine{"spread", "2.499", "%"}));

    // The typed texts keep more digits than the dialog's report: Mms is typed as "25.1235" but
    // reported as "25.12", and Le is typed as "0.512346" but reported as "0.5123".
    EXPECT_EQ(FittedFieldTexts(kFreeAir, FitDigits::Dialog),
              (Texts{{InputField::Bl, "7.5"}, {InputField::Re, "5.8"}, {InputField::Le, "0.512346"},
                     {InputField::Cms, "1.1"}, {InputField::Mms, "25.1235"}, {InputField::Rms, "1.2"}}));
    EXPECT_EQ(FittedFieldTexts(kBox, FitDigits::Dialog), (Texts{{InputField::Vbx, "20.1"}, {InputField::Rbx, "0.8"}}));

    // Typed into a form, the texts give exactly the values AsTypedInDialog previews.
    ParameterForm form;
    MemoryInputFields fields(form);
    form.WriteDefaults(fields);
    for (const auto& [f, text] : FittedFieldTexts(kFreeAir, FitDigits::Dialog)) fields.WriteText(f, text);
    for (const auto& [f, text] : FittedFieldTexts(kBox, FitDigits::Dialog)) fields.WriteText(f, text);
    const FreeAirResult typed = AsTypedInDialog(kFreeAir);
    const BoxResult box = AsTypedInDialog(kBox);
    const ParameterSet& q = form.Params();
    // Exact equality is intended: the preview has to go through the same rounding and unit
    // conversion as a typed field, and a tolerance would hide a difference between the two paths.
    EXPECT_EQ(q.Re, typed.Re);
    EXPECT_EQ(q.Le, typed.Le);
    EXPECT_EQ(q.Cms, typed.Cms);
    EXPECT_EQ(q.Mms, typed.Mms);
    EXPECT_EQ(q.Rms, typed.Rms);
    EXPECT_EQ(q.Bl, typed.Bl);
    EXPECT_EQ(q.Vbx, box.Vbx);
    EXPECT_EQ(q.Rbx, box.Rbx);
    EXPECT_NE(typed.Mms, kFreeAir.Mms);  // 25.1235 g, not 25.1234567891
    EXPECT_EQ(typed.fs, kFreeAir.fs);    // what is not typed stays
}

TEST(FitValuesTest, ImpedanceDataTakesThePhaseOnlyWhenKnown) {
    Measurement m;
    m.kind = MeasurementKind::Impedance;
    m.freq = {10, 20, 40};
    m.value = {6, 30, 7};
    ImpedanceData d = ImpedanceDataOf(m);
    EXPECT_EQ(d.freq, m.freq);
    EXPECT_EQ(d.magnitude, m.value);
    // An unknown phase stays an empty vector and is not filled with zeros, which would read as a
    // measured phase of 0 degrees.
    EXPECT_TRUE(d.phase_deg.empty());
    m.phase = {10, 0, -10};
    d = ImpedanceDataOf(m);
    EXPECT_EQ(d.phase_deg, m.phase);
}

}  // namespace
}  // namespace korvanel
