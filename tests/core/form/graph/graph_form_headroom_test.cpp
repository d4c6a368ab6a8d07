#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/form/dialogs/limits_form.h"
#include "core/graph/extra_traces.h"
#include "../graph_fixture.h"
#include "../recording_design.h"

namespace korvanel {
namespace {

using testing::GraphFixture;
using testing::RecordingDesign;

struct TypedCase {
    const char* xmax;
    const char* vamp;
    bool accepted;
    double xmax_value, vamp_value;  // when accepted
};

// Empty and 0 clear a limit; anything but a positive number is refused with
// the limit's name, and the design's limits stay as they were.
TEST(LimitsFormTest, AcceptsPositiveNumbersEmptyAndZeroOnly) {
    for (const TypedCase& c : {
             TypedCase{"5", "28.28", true, 5, 28.28},
             TypedCase{" 4.5 ", "", true, 4.5, 0},
             TypedCase{"0", "1e2", true, 0, 100},
             TypedCase{"-1", "10", false, 0, 0},
             TypedCase{"5", "abc", false, 0, 0},
             TypedCase{"5", "Inf", false, 0, 0},
             TypedCase{"5,5", "10", false, 0, 0},
             TypedCase{"Nan", "10", false, 0, 0},
         }) {
        RecordingDesign design;
        design.limits[Limit::Pe] = 100;  // kept or replaced as a whole
        LimitsForm form(design);
        form.SetText(Limit::Xmax, c.xmax);
        form.SetText(Limit::Vamp, c.vamp);
        std::string error;
        EXPECT_EQ(form.Apply(error), c.accepted) << c.xmax << " " << c.vamp;
        if (c.accepted) {
            EXPECT_EQ(design.limits[Limit::Xmax], c.xmax_value);
            EXPECT_EQ(design.limits[Limit::Vamp], c.vamp_value);
            EXPECT_EQ(design.limits[Limit::Pe], 100);
            EXPECT_EQ(design.recalculations, 1);
        } else {
            EXPECT_NE(error.find(std::string(c.vamp) == "10" ? "Xmax" : "Vamp"), std::string::npos) << error;
            EXPECT_EQ(design.limits[Limit::Pe], 100);
            EXPECT_EQ(design.limits[Limit::Xmax], 0);
            EXPECT_EQ(design.recalculations, 0);
        }
    }
}

// The dialog opens with the limits as set, exactly, and OK without a change
// keeps them to the last bit.
TEST(LimitsFormTest, OpensWithTheLimitsAndKeepsThemExactly) {
    RecordingDesign design;
    design.limits[Limit::Vamp] = 28.284271247461902;
    design.limits[Limit::Iamp] = 0.1 + 0.2;
    LimitsForm form(design);
    EXPECT_EQ(form.Text(Limit::Xmax), "");
    std::string error;
    const Limits before = design.limits;
    ASSERT_TRUE(form.Apply(error));
    EXPECT_EQ(design.limits, before);
}

TEST(LimitsFormTest, PowerIntoTheTypedLoad) {
    RecordingDesign design;
    LimitsForm form(design);
    EXPECT_EQ(form.PowerText(), "");
    form.SetText(Limit::Vamp, "40");
    EXPECT_EQ(form.PowerText(), "= 100 W into 8 Ohm");
    form.SetLoadText("4");
    EXPECT_EQ(form.PowerText(), "= 200 W into 4 Ohm");
    form.SetLoadText("0");
    EXPECT_EQ(form.PowerText(), "");
}

// The extra curves follow their menu items; Max SPL and Max Input can be
// ticked only while a limit is set; the dialog reaches the design.
TEST_F(GraphFixture, ExtraCurvesFollowTheMenuAndTheLimits) {
    Create();
    FillCurves();
    RecordingDesign design;
    form->SetDesignEditor(&design);
    Plot(false);
    EXPECT_FALSE(view.commands.have_headroom);
    curves.extra.headroom = true;
    curves.extra.Amp(ExtraCurve::GroupDelay).fill(5.0);
    Plot(false);
    EXPECT_TRUE(view.commands.have_headroom);

    const int before = redraws;
    form->ShowExtraCurve(ExtraCurve::GroupDelay, true);
    EXPECT_EQ(redraws, before + 1);
    form->ShowExtraCurve(ExtraCurve::GroupDelay, true);  // no change, no redraw
    EXPECT_EQ(redraws, before + 1);
    bool drawn = false;
    for (const DrawnLine& l : view.canvas.Lines()) drawn |= l.color == ExtraCurveColor(ExtraCurve::GroupDelay);
    EXPECT_TRUE(drawn);

    form->PointerMoved(testing::PlotX(500), 300);
    ASSERT_FALSE(view.descriptions.empty());
    EXPECT_NE(view.descriptions.back().find("Group Delay: 5 ms"), std::string::npos) << view.descriptions.back();

    view.limits_dialog = [](LimitsForm& f) {
        f.SetText(Limit::Xmax, "6");
        std::string error;
        EXPECT_TRUE(f.Apply(error));
    };
    form->OpenLimits();
    EXPECT_EQ(design.limits[Limit::Xmax], 6);
}

// Export offers the shown extra curves after the twelve, and a file of one
// curve takes the extra picked.
TEST_F(GraphFixture, ExportOffersTheShownExtraCurves) {
    testing::TempDir dir;
    Create();
    FillCurves();
    curves.extra.Amp(ExtraCurve::GroupDelay).fill(5.0);
    Plot(false);
    form->ShowExtraCurve(ExtraCurve::GroupDelay, true);
    form->ShowExtraCurve(ExtraCurve::MaxSpl, true);  // no limit: not offered
    view.file_answer = dir / "delay.frd";
    view.curve_answer = 1;
    form->ExportCurvesAs();
    EXPECT_EQ(view.curves_offered, (std::vector<std::string>{"Spl Spkr+box", "Group Delay"}));
    EXPECT_TRUE(view.errors.empty());
    const std::string text = testing::ReadBytes(dir / "delay.frd");
    EXPECT_NE(text.find("* Group Delay: frequency in Hz, group delay in ms"), std::string::npos) << text;
    EXPECT_NE(text.find(" 5.00000000 0\n"), std::string::npos) << text.substr(0, 400);
}

}  // namespace
}  // namespace korvanel
