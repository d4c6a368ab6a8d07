/*
 * Checks the legend switch and the amplitude fit of the graph form. The drawing tests create the
 * form, fill and plot curves, give a command, then read the result from the recording canvas, the
 * saved pictures, the scale controls and the redraw counter. A command that changes nothing must
 * leave that counter alone.
 */
#include <algorithm>

#include "core/form/graph_fixture.h"
#include "core/graph/legend.h"
#include "core/settings/settings_store.h"
#include "support/temp_dir.h"

// The legend over the plot and its pictures, and "Fit Scale to Curves".
namespace korvanel {
namespace {

using testing::GraphFixture;

// Text and colour must both match exactly, so a curve's name in another colour does not count as
// its legend entry.
bool HasText(const RecordingCanvas& canvas, const std::string& text, Color color) {
    const auto& texts = canvas.Texts();
    return std::any_of(texts.begin(), texts.end(),
                       [&](const DrawnText& t) { return t.text == text && t.color == color; });
}

TEST_F(GraphFixture, LegendOnScreenAndInPicturesUntilHidden) {
    // Starts at 10 Hz and spans 2 decades: 10 * 10^2 = 1000, hence "10 - 1000 Hz" in the legend's
    // title below.
    settings = SweepSettings{10, 2};
    Create();
    EXPECT_TRUE(form->LegendShown());
    FillCurves();
    Plot(true);
    const Color red = DefaultTraceColors().Of(Curve::Spl), magenta = DefaultTraceColors().Of(Curve::Zspkr);
    EXPECT_TRUE(HasText(view.canvas, "Defaults, 10 - 1000 Hz", kWhite));
    EXPECT_TRUE(HasText(view.canvas, "Z Spkr in Air, Ohm", magenta));
    EXPECT_TRUE(HasText(view.canvas, "Spl Spkr+box, dB", red));
    view.file_answer = "/d/graph.svg";
    form->SavePictureAs();
    ASSERT_EQ(view.pictures.size(), 1u);
    EXPECT_TRUE(HasText(view.pictures[0].picture, "Spl Spkr+box, dB", red));

    const int before = redraws;
    form->SetLegendShown(false);
    EXPECT_FALSE(form->LegendShown());
    EXPECT_EQ(redraws, before + 1);
    EXPECT_FALSE(HasText(view.canvas, "Spl Spkr+box, dB", red));
    EXPECT_FALSE(HasText(view.canvas, "Defaults, 10 - 1000 Hz", kWhite));
    form->SetLegendShown(false);  // as it is: no redraw
    EXPECT_EQ(redraws, before + 1);
    // Emptied so that the single picture counted below is the one saved with the legend hidden.
    view.pictures.clear();
    form->SavePictureAs();
    ASSERT_EQ(view.pictures.size(), 1u);
    EXPECT_FALSE(HasText(view.pictures[0].picture, "Spl Spkr+box, dB", red));
    form->SetLegendShown(true);
    EXPECT_TRUE(HasText(view.canvas, "Spl Spkr+box, dB", red));
}

TEST_F(GraphFixture, AHiddenLegendIsKeptForTheNextRun) {
    TempDir dir;
    const std::string path = dir / "conf/korvanel/settings";
    SettingsStore store(path);
    Create();
    form->SetSettings(&store);
    EXPECT_TRUE(form->LegendShown());
    form->SetLegendShown(false);
    EXPECT_TRUE(view.errors.empty());

    // A second store on the same path, so the hidden state has to come from the file and not from
    // the first store's memory.
    SettingsStore next_run(path);
    FileError err;
    ASSERT_TRUE(next_run.Load(err)) << err.UserText();
    Create();
    form->SetSettings(&next_run);
    EXPECT_FALSE(form->LegendShown());
}

TEST_F(GraphFixture, FitScaleSetsTheAmplitudeControlsToShowEveryShownCurve) {
    Create();
    form->FitScaleToCurves();  // nothing drawn yet
    EXPECT_EQ(redraws, 0);
    EXPECT_EQ(form->Scales().Positions(), kDefaultScalePositions);
    FillCurves();
    // Spl alone, flat at 80 dB: 1 dB per division around it.
    Plot(false);
    form->FitScaleToCurves();
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(view.positions[ScaleControl::AmplitudePerDiv], 0);
    // The offset counts divisions, and the scale's lower end is minus the offset times the step:
    // 75 * 1 = 75 dB. Ten divisions reach 85 dB, which puts the flat 80 dB curve in the middle.
    EXPECT_EQ(view.positions[ScaleControl::AmplitudeOffset], -75);
    EXPECT_EQ(view.texts[ScaleControl::AmplitudePerDiv], " 1");
    EXPECT_EQ(view.texts[ScaleControl::AmplitudeOffset], "-75");
    EXPECT_EQ(form->Scales().AmplitudePerDiv(), 1);
    EXPECT_EQ(form->Scales().AmplitudeOffset(), -75);
    // With Z Spkr (5 .. 15 ohm) as well: 10 per division, 0 .. 100 lifted by one to -10 .. 90.
    Plot(true);
    form->FitScaleToCurves();
    EXPECT_EQ(form->Scales().AmplitudePerDiv(), 10);
    EXPECT_EQ(form->Scales().AmplitudeOffset(), 1);
    // Fitted already: nothing to redraw.
    const int before = redraws;
    form->FitScaleToCurves();
    EXPECT_EQ(redraws, before);
    // Nothing shown: the scale stays as it is.
    shown = {};
    // Plot does not add to the redraw counter, so the value taken before still holds if the fit
    // does nothing.
    Plot(false);
    form->FitScaleToCurves();
    EXPECT_EQ(redraws, before);
    EXPECT_EQ(form->Scales().AmplitudeOffset(), 1);
    EXPECT_EQ(form->Scales().Position(ScaleControl::NDivs), kDefaultScalePositions[2]);
}

}  // namespace
}  // namespace korvanel
