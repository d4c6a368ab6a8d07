#include <gtest/gtest.h>

#include <string>

#include "core/files/parameter_file.h"
#include "../main_form_fakes.h"

namespace korvanel {
namespace {

using testing::Fixture;

TEST_F(Fixture, StartUpSequence) {
    // After creation: fields filled, nothing computed or drawn, timer on.
    EXPECT_EQ(view.texts[static_cast<std::size_t>(InputField::Sd)], "466");
    EXPECT_EQ(view.texts[static_cast<std::size_t>(InputField::InputLevel)], "2.0");
    EXPECT_EQ(view.derived[static_cast<std::size_t>(DerivedField::Qtc)], "0.768");
    EXPECT_EQ(view.caption, "Korvanel V 1.0 .... Defaults");
    EXPECT_TRUE(form.InitDone());
    EXPECT_TRUE(view.timer);
    EXPECT_EQ(form.ComputeCount(), 0);
    EXPECT_TRUE(graph.plots.empty());
    EXPECT_EQ(view.swatches[0], ColorFromRgb(0xFF00FF));
    EXPECT_EQ(view.swatches[5], ColorFromRgb(0xC09070));
    EXPECT_EQ(view.swatches[9], ColorFromRgb(0xFF0000));
    // Two ticks, each computing and drawing twice, then the timer stops.
    form.Timer1Timer();
    EXPECT_EQ(form.ComputeCount(), 2);
    EXPECT_TRUE(view.timer);
    form.Timer1Timer();
    EXPECT_EQ(form.ComputeCount(), 4);
    EXPECT_FALSE(view.timer);
    ASSERT_EQ(graph.plots.size(), 4u);
    EXPECT_EQ(graph.plots.back().freq_low, 1);
    EXPECT_EQ(graph.plots.back().decades, 3);
    EXPECT_EQ(graph.plots.back().title, "Korvanel V 1.0 .... Defaults");
    EXPECT_EQ(graph.plots.back().design, "Defaults");
    form.Timer1Timer();  // a stray tick does nothing more
    EXPECT_EQ(form.ComputeCount(), 4);
}

TEST_F(Fixture, TicksUseTheCheckedRange) {
    form.RbRangeChange(1, false);
    form.RbRangeChange(4, true);  // "10-10000" chosen before the first tick
    form.Timer1Timer();
    EXPECT_EQ(graph.plots.back().freq_low, 10);
    EXPECT_EQ(graph.plots.back().decades, 3);
}

TEST_F(Fixture, RangeSwitchComputesOldThenNew) {
    StartUp();
    const auto before = graph.plots.size();
    form.RbRangeChange(1, false);
    form.RbRangeChange(4, true);
    ASSERT_EQ(graph.plots.size(), before + 2);
    EXPECT_EQ(graph.plots[before].freq_low, 1);
    EXPECT_EQ(graph.plots[before].decades, 3);
    EXPECT_EQ(form.Sweep().freq_low, 10);
    EXPECT_EQ(form.Sweep().decade_count, 3);
    EXPECT_NEAR(form.Curves().sweep_freq, 10000, 1e-6);
}

TEST_F(Fixture, NetworkSwitchesAndShowBoxes) {
    StartUp();
    int computes = form.ComputeCount();
    form.CbxUseZobelChange(true);
    EXPECT_TRUE(form.Sweep().use_zobel);
    EXPECT_EQ(form.ComputeCount(), ++computes);
    form.CbxUseZobelChange(false);
    EXPECT_FALSE(form.Sweep().use_zobel);
    form.CbxUseCompensatorChange(true);
    form.CbxUseLowUpChange(true);
    EXPECT_TRUE(form.Sweep().use_compensator && form.Sweep().use_low_up);
    computes = form.ComputeCount();
    const auto plots = graph.plots.size();
    form.CbxShowChange(0, true);  // redraw only
    EXPECT_EQ(form.ComputeCount(), computes);
    ASSERT_EQ(graph.plots.size(), plots + 1);
    EXPECT_TRUE(graph.plots.back().show[0]);
    // The graph learns the switches the curves were computed with.
    EXPECT_TRUE(graph.plots.back().settings.use_compensator && graph.plots.back().settings.use_low_up);
    EXPECT_FALSE(graph.plots.back().settings.use_zobel);
    // The graph window's scale controls redraw through the registered procedure.
    graph.redraw();
    EXPECT_EQ(graph.plots.size(), plots + 2);
}

// Fitted values arrive as typing: each field's handler runs, so the derived
// values follow, and one recalculation draws the result.
TEST_F(Fixture, FittedValuesAreTypedThenRecalculated) {
    StartUp();
    const int computes = form.ComputeCount();
    const auto plots = graph.plots.size();
    form.TypeValuesAndRecalculate({{InputField::Bl, "9"}, {InputField::Cms, "0.5"}});
    EXPECT_EQ(view.texts[static_cast<std::size_t>(InputField::Bl)], "9");
    EXPECT_EQ(form.Design().Bl, 9.0);
    EXPECT_DOUBLE_EQ(form.Design().Lcms, 9.0 * 0.5e-3 * 9.0);  // derived from both
    EXPECT_EQ(form.ComputeCount(), computes + 1);
    EXPECT_EQ(graph.plots.size(), plots + 1);
}

TEST_F(Fixture, EditingNeverRecomputes) {
    StartUp();
    const int computes = form.ComputeCount();
    view.Type(InputField::Vbx, "5");
    view.Type(InputField::Vbx, "50");
    EXPECT_EQ(form.ComputeCount(), computes);
    EXPECT_EQ(form.Parameters().Params().Vbx, 0.05);
    form.ButtReCalculateClick();
    EXPECT_EQ(form.ComputeCount(), computes + 1);
}

TEST_F(Fixture, DefaultsButton) {
    StartUp();
    view.events.clear();
    int computes = form.ComputeCount();
    form.ButtDefaultsClick();  // all texts already default: no handler, but a recompute
    EXPECT_TRUE(view.events.empty());
    EXPECT_EQ(form.ComputeCount(), ++computes);
    view.Type(InputField::Bl, "5");
    form.ButtDefaultsClick();
    EXPECT_EQ(view.events.back(), "Bl=10.5");
    EXPECT_EQ(form.Parameters().Params().Bl, 10.5);
}

TEST_F(Fixture, ColoursAndDialog) {
    StartUp();
    form.CbxShowChange(0, true);
    view.color_ok = true;
    view.color_answer = ColorFromRgb(0x0000FF);
    form.LblSelColorClick(0);
    EXPECT_EQ(view.color_initial_seen, ColorFromRgb(0xFF00FF));  // the curve's own colour
    EXPECT_EQ(graph.plots.back().colors.slot[0], ColorFromRgb(0x0000FF));
    EXPECT_EQ(view.swatches[0], ColorFromRgb(0x0000FF));
    // Cancel: redraw, no change; the dialog opens at each curve's present colour, not the last one chosen.
    view.color_ok = false;
    const auto plots = graph.plots.size();
    form.LblSelColorClick(3);
    EXPECT_EQ(graph.plots.size(), plots + 1);
    EXPECT_EQ(view.swatches[3], ColorFromRgb(0x00B0E0));
    EXPECT_EQ(view.color_initial_seen, ColorFromRgb(0x00B0E0));
    form.LblSelColorClick(5);
    EXPECT_EQ(view.color_initial_seen, ColorFromRgb(0xC09070));
    form.LblSelColorClick(6);  // "All"
    EXPECT_EQ(view.color_initial_seen, ColorFromRgb(0x909090));
    form.LblSelColorClick(0);
    EXPECT_EQ(view.color_initial_seen, ColorFromRgb(0x0000FF));  // the colour confirmed before
    // Default colours: swatch at once, traces at the next redraw.
    form.ButtDefaultColorsClick();
    EXPECT_EQ(view.swatches[0], ColorFromRgb(0xFF00FF));
    EXPECT_EQ(graph.plots.back().colors.slot[0], ColorFromRgb(0x0000FF));
    form.CbxShowChange(1, true);
    EXPECT_EQ(graph.plots.back().colors.slot[0], ColorFromRgb(0xFF00FF));
}

TEST_F(Fixture, SaveOpenCancelAndFailure) {
    StartUp();
    view.Type(InputField::Rbx, "0.013");
    view.save_answer = "/data/sub/test.param";
    form.ButtSaveAsClick();
    EXPECT_EQ(form.ParamFileName(), "/data/sub/test.param");
    EXPECT_EQ(view.caption, "Korvanel V 1.0 ..../test.param");  // saving names the file

    // A failed save reports and keeps the file name.
    files.fail_save = true;
    view.save_answer = "/data/other.param";
    form.ButtSaveAsClick();
    ASSERT_EQ(view.errors.size(), 1u);
    EXPECT_EQ(form.ParamFileName(), "/data/sub/test.param");
    files.fail_save = false;

    // Open after editing: the file's values come back exactly.
    view.Type(InputField::Rbx, "0.5");
    view.open_answer = "/data/sub/test.param";
    const int computes = form.ComputeCount();
    form.ButtOpenClick();
    EXPECT_EQ(view.caption, "Korvanel V 1.0 ..../test.param");
    EXPECT_EQ(graph.plots.back().title, "Korvanel V 1.0 ..../test.param");
    EXPECT_EQ(graph.plots.back().design, "test.param");
    EXPECT_EQ(form.Parameters().Params().Rbx, 0.013);
    EXPECT_EQ(view.texts[static_cast<std::size_t>(InputField::Rbx)], "0.013");
    EXPECT_EQ(form.ComputeCount(), computes + 1);
    EXPECT_EQ(view.pending_events_processed, 1);

    // Cancelling the dialog changes nothing, even after edits.
    view.Type(InputField::Rbx, "0.7");
    view.open_answer.clear();
    form.ButtOpenClick();
    EXPECT_EQ(form.Parameters().Params().Rbx, 0.7);
    EXPECT_EQ(form.ComputeCount(), computes + 1);

    // A failed open changes nothing either.
    view.open_answer = "/data/missing.param";
    form.ButtOpenClick();
    EXPECT_EQ(view.errors.size(), 2u);
    EXPECT_EQ(form.ParamFileName(), "/data/sub/test.param");
    EXPECT_EQ(view.caption, "Korvanel V 1.0 ..../*test.param");  // the edit is still unsaved
    EXPECT_EQ(form.Parameters().Params().Rbx, 0.7);
}

// Limits go with the design: saving writes them, a file with limits replaces
// all five, one without keeps the user's, as it keeps the input level.
TEST_F(Fixture, LimitsSavedAndOpenedWithTheDesign) {
    StartUp();
    Limits mine;
    mine[Limit::Xmax] = 5;
    mine[Limit::Pe] = 80;
    form.SetLimits(mine);
    view.save_answer = "/data/with.param";
    form.ButtSaveAsClick();
    const ParameterFileContents saved = files.disk["/data/with.param"];
    EXPECT_TRUE(saved.has_limits);
    EXPECT_EQ(saved.limits, mine);

    files.disk["/data/plain.param"] = ParameterFileContents{saved.values, false, {}, false, {}};
    Limits theirs;
    theirs[Limit::Vamp] = 28.284271247461902;
    files.disk["/data/theirs.param"] = ParameterFileContents{saved.values, true, theirs, false, {}};
    files.disk["/data/cleared.param"] = ParameterFileContents{saved.values, true, {}, false, {}};
    const struct {
        const char* path;
        Limits after;
    } cases[] = {
        {"/data/plain.param", mine},
        {"/data/theirs.param", theirs},  // Xmax and Pe go
        {"/data/plain.param", theirs},
        {"/data/cleared.param", Limits{}},
    };
    for (const auto& c : cases) {
        view.open_answer = c.path;
        form.ButtOpenClick();
        EXPECT_EQ(form.DesignLimits(), c.after) << c.path;
    }
    EXPECT_TRUE(view.errors.empty());
}

// A file named at start reads as "Open..." reads it, but computes nothing:
// the start-up ticks draw it. One that cannot be read leaves the defaults.
TEST_F(Fixture, FileOpenedAtStart) {
    files.disk["/data/start.param"] = {};
    files.disk["/data/start.param"].values[0] = 0.05;  // Sd, the first line
    form.OpenAtStart("/data/missing.param");
    ASSERT_EQ(view.errors.size(), 1u);
    EXPECT_EQ(view.caption, "Korvanel V 1.0 .... Defaults");
    EXPECT_EQ(view.texts[static_cast<std::size_t>(InputField::Sd)], "466");
    form.OpenAtStart("/data/start.param");
    EXPECT_EQ(view.errors.size(), 1u);
    EXPECT_EQ(view.caption, "Korvanel V 1.0 ..../start.param");
    EXPECT_EQ(form.ParamFileName(), "/data/start.param");
    EXPECT_EQ(form.Parameters().Params().Sd, 0.05);
    EXPECT_EQ(form.ComputeCount(), 0);
    EXPECT_TRUE(graph.plots.empty());
    StartUp();
    EXPECT_EQ(graph.plots.back().title, "Korvanel V 1.0 ..../start.param");
    EXPECT_EQ(form.Parameters().Params().Sd, 0.05);
}

// A file named in another encoding opens; both captions stay UTF-8, as the
// toolkit accepts nothing else.
TEST_F(Fixture, FileNameThatIsNotUtf8) {
    StartUp();
    view.save_answer = view.open_answer = "/data/caf\xE9.param";
    form.ButtSaveAsClick();
    form.ButtOpenClick();
    EXPECT_EQ(form.ParamFileName(), "/data/caf\xE9.param");
    EXPECT_EQ(view.caption, "Korvanel V 1.0 ..../caf\xEF\xBF\xBD.param");
    EXPECT_EQ(graph.plots.back().title, view.caption);
    EXPECT_TRUE(view.errors.empty());
}

}  // namespace
}  // namespace korvanel
