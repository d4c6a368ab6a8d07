/*
 * Takes measured curves through the graph form, from loading a file to fitting a driver's values
 * to it. The impedance file is computed from known driver values, so the fit has a known answer to
 * come back to. The fake view answers the file and fit dialogs and records drawings, errors and
 * descriptions, while the recording design collects the values a fit types.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <vector>

#include "../graph_fixture.h"
#include "../recording_design.h"

namespace korvanel {
namespace {

using testing::FakeGraphView;
using testing::GraphFixture;
using testing::PlotX;
using testing::RecordingDesign;

// A driver's impedance in free air, as the sweep's model gives it, written as
// a .zma file.
std::string ImpedanceFileText(double Re, double Le, double Lcms, double Cmms, double Rrms) {
    std::string text = "* a test driver\n";
    // 201 points, 100 to the decade, from 5 Hz to 5 * 10^2 = 500 Hz.
    for (int i = 0; i <= 200; ++i) {
        const double f = 5.0 * std::pow(10.0, i / 100.0);
        const std::complex<double> jw(0.0, 2.0 * std::numbers::pi * f);
        // Re and Le are in series with the parallel Lcms, Cmms and Rrms. With 0.03 and 0.4e-3, as
        // the tests pass them, Lcms and Cmms cancel near 46 Hz and leave about 6 + 40 = 46 ohms,
        // the peak a fit can find.
        const std::complex<double> z = Re + jw * Le + 1.0 / (1.0 / (jw * Lcms) + jw * Cmms + 1.0 / Rrms);
        // 17 significant digits bring a double back unchanged, so the file adds no rounding error.
        // The phase is turned from radians into degrees.
        text += FormatSignificant(f, 17) + " " + FormatSignificant(std::abs(z), 17) + " " +
                FormatSignificant(std::arg(z) * 180.0 / std::numbers::pi, 17) + "\n";
    }
    return text;
}

TEST_F(GraphFixture, MeasurementsAreLoadedDrawnReadAndRemoved) {
    testing::TempDir dir;
    testing::WriteBytes(dir / "woofer.zma", ImpedanceFileText(6.0, 0.5e-3, 0.03, 0.4e-3, 40.0));
    // The frequency falls from 20 to 10 on the second line, the line the error must name.
    testing::WriteBytes(dir / "bad.frd", "20 80\n10 81\n");
    Create();
    FillCurves();
    Plot(true);
    EXPECT_FALSE(view.commands.have_measurements);
    view.file_answer = dir / "woofer.zma";
    form->LoadMeasurement();
    ASSERT_EQ(form->Measurements().size(), 1u);
    EXPECT_TRUE(view.commands.have_measurements && view.commands.have_impedance);
    // Drawn over the live curves, in its own colour; the legend, drawn last
    // with swatches in both colours, is left out of the order compared.
    form->SetLegendShown(false);
    const auto& lines = view.canvas.Lines();
    const auto last_live = std::find_if(lines.rbegin(), lines.rend(), [&](const DrawnLine& l) {
        return l.color == DefaultTraceColors().Of(Curve::Zspkr);
    });
    const auto first_measured = std::find_if(lines.begin(), lines.end(),
                                             [&](const DrawnLine& l) { return l.color == MeasurementColor(0); });
    ASSERT_NE(first_measured, lines.end());
    // The reverse iterator is turned into a forward index: with 10 lines and the last live one at
    // index 7, rend() - last_live is 8, less 1 is 7.
    EXPECT_GT(first_measured - lines.begin(), lines.rend() - last_live - 1);
    // Read under its file's name.
    form->PointerMoved(PlotX(500), 300);
    EXPECT_NE(view.descriptions.back().find("woofer.zma: "), std::string::npos) << view.descriptions.back();

    // A file that cannot be read is reported and changes nothing.
    view.file_answer = dir / "bad.frd";
    form->LoadMeasurement();
    ASSERT_EQ(view.errors.size(), 1u);
    EXPECT_NE(view.errors[0].find("bad.frd, line 2"), std::string::npos) << view.errors[0];
    EXPECT_EQ(form->Measurements().size(), 1u);
    // Four at most: the fifth is refused before a dialog opens.
    view.file_answer = dir / "woofer.zma";
    // The same file may be loaded again, and each load takes a place: 1 + 3 = 4.
    for (int i = 0; i < 3; ++i) form->LoadMeasurement();
    const int dialogs = view.measurement_dialogs;
    form->LoadMeasurement();
    EXPECT_EQ(view.measurement_dialogs, dialogs);
    EXPECT_EQ(form->Measurements().size(), 4u);
    // One error from bad.frd and one from the refused fifth load.
    EXPECT_EQ(view.errors.size(), 2u);
    form->RemoveMeasurements();
    EXPECT_TRUE(form->Measurements().empty());
    EXPECT_FALSE(view.commands.have_measurements || view.commands.have_impedance);
    EXPECT_TRUE(std::none_of(view.canvas.Lines().begin(), view.canvas.Lines().end(),
                             [&](const DrawnLine& l) { return l.color == MeasurementColor(0); }));
}

TEST_F(GraphFixture, FitPreviewsWhileTheDialogIsOpenAndApplyTypesTheValues) {
    testing::TempDir dir;
    testing::WriteBytes(dir / "woofer.zma", ImpedanceFileText(6.0, 0.5e-3, 0.03, 0.4e-3, 40.0));
    RecordingDesign design;
    // Bl and Sd do not enter the impedance written above, so the design supplies them.
    design.design.Bl = 10.0;
    design.design.Sd = 0.05;
    Create();
    form->SetDesignEditor(&design);
    FillCurves();
    Plot(true);
    view.file_answer = dir / "woofer.zma";
    form->LoadMeasurement();
    const Color preview_color = GridColorsFor(false).font;
    bool previewed = false;
    // Runs while FitDriverToMeasurement is waiting on the dialog, the time when a preview exists.
    // A failed ASSERT leaves only this lambda, but previewed then stays false and the check after
    // the call fails too.
    view.fit_dialog = [&](FitSession& session) {
        const FitOutcome outcome = session.Fit(FitRequest{});
        ASSERT_TRUE(outcome.ok) << outcome.error;
        ASSERT_NE(form->FitPreview(), nullptr);
        previewed = std::any_of(view.canvas.Lines().begin(), view.canvas.Lines().end(),
                                [&](const DrawnLine& l) { return l.color == preview_color; });
        session.Apply();
    };
    form->FitDriverToMeasurement();
    EXPECT_TRUE(previewed);
    EXPECT_EQ(form->FitPreview(), nullptr);
    ASSERT_FALSE(design.typed.empty());
    // Re comes back as typed text that reads as the driver's 6 ohms.
    const auto re = std::find_if(design.typed.begin(), design.typed.end(),
                                 [](const auto& t) { return t.first == InputField::Re; });
    ASSERT_NE(re, design.typed.end());
    // The margin is one part in a million of 6 ohms.
    EXPECT_NEAR(ParseEditValue(re->second), 6.0, 6e-6);
    // Cancel types nothing.
    design.typed.clear();
    view.fit_dialog = [&](FitSession& session) {
        session.Fit(FitRequest{});
        session.Cancel();
    };
    form->FitDriverToMeasurement();
    EXPECT_TRUE(design.typed.empty());
    EXPECT_EQ(form->FitPreview(), nullptr);
}

}  // namespace
}  // namespace korvanel
