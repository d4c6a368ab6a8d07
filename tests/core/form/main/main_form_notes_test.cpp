// What the main form tells about its fields and curves: a field marked as
// soon as its text cannot be trusted, the graph's notes for marked fields and
// for curves older than the fields, and "Recalculate as You Type".
#include "../main_form_fakes.h"

#include "core/settings/settings_store.h"
#include "support/temp_dir.h"

namespace korvanel::testing {
namespace {

constexpr std::size_t kNotesBl = static_cast<std::size_t>(InputField::Bl);
const std::string kNotesBlNote = "Bl: not a number \xE2\x80\x93 see the marked fields";

TEST_F(Fixture, ABadTextIsMarkedAtOnceAndTheMarkGoesWithIt) {
    StartUp();
    view.Type(InputField::Bl, "abc");
    EXPECT_EQ(view.problems[kNotesBl], "'abc' is not a number: Bl counts as 0, which the model cannot divide by, so it takes 1");
    EXPECT_EQ(form.Problem(InputField::Bl).kind, FieldProblemKind::NotANumber);
    // The reading is kept: the form stores what it always stored.
    EXPECT_EQ(form.Parameters().Params().Bl, 1.0);
    EXPECT_EQ(graph.notes, (std::vector<std::string>{kNotesBlNote, kStaleCurvesNote}));
    view.Type(InputField::Bl, "9.8");
    EXPECT_EQ(view.problems[kNotesBl], "");
    EXPECT_EQ(graph.notes, (std::vector<std::string>{kStaleCurvesNote}));
}

TEST_F(Fixture, CurvesAreStaleUntilRecalculatedOrTypedBack) {
    StartUp();
    EXPECT_TRUE(graph.notes.empty());
    view.Type(InputField::Vbx, "50");
    EXPECT_EQ(graph.notes, (std::vector<std::string>{kStaleCurvesNote}));
    // Another text for the same value, then the value the curves were computed from.
    view.Type(InputField::Vbx, "41.0");
    EXPECT_TRUE(graph.notes.empty());
    view.Type(InputField::Vbx, "50");
    form.ButtReCalculateClick();
    EXPECT_TRUE(graph.notes.empty());
    // A switch recomputes at once: the curves follow it and stay current.
    form.CbxUseZobelChange(true);
    EXPECT_TRUE(graph.notes.empty());
    // A bad text recalculated stays marked, but the curves are its design's.
    view.Type(InputField::Re, "x");
    form.ButtReCalculateClick();
    EXPECT_EQ(graph.notes, (std::vector<std::string>{"Re: not a number \xE2\x80\x93 see the marked fields"}));
}

TEST_F(Fixture, WritesOfTheProgramPassNotesOnOnce) {
    StartUp();
    view.Type(InputField::Vbx, "50");
    const int changes = graph.note_changes;
    form.ButtDefaultsClick();
    EXPECT_TRUE(graph.notes.empty());
    EXPECT_EQ(graph.note_changes, changes + 1);
}

TEST_F(Fixture, AFileValueTheModelCannotUseIsMarked) {
    ParameterValues values = FileValues(form.Parameters().Params());
    values[6] = 0;  // Rms, the seventh line
    files.disk["/d/zero.param"] = ParameterFileContents{values, false, {}, false, {}};
    view.open_answer = "/d/zero.param";
    StartUp();
    form.ButtOpenClick();
    EXPECT_EQ(view.problems[static_cast<std::size_t>(InputField::Rms)], "Rms cannot be 0: the model divides by it");
    EXPECT_EQ(graph.notes, (std::vector<std::string>{"Rms: cannot be 0 \xE2\x80\x93 see the marked fields"}));
}

TEST_F(Fixture, RecalculateAsYouTypeComputesEveryValidEdit) {
    StartUp();
    view.Type(InputField::Vbx, "50");
    int computes = form.ComputeCount();
    form.RecalculateAsYouTypeClick(true);  // outdated curves catch up
    EXPECT_EQ(form.ComputeCount(), ++computes);
    EXPECT_TRUE(graph.notes.empty());
    const std::size_t plots = graph.plots.size();
    view.Type(InputField::Vbx, "60");
    EXPECT_EQ(form.ComputeCount(), ++computes);
    EXPECT_EQ(graph.plots.size(), plots + 1);
    EXPECT_TRUE(graph.notes.empty());
    // A marked field holds the curves back, in whichever field the edit is.
    view.Type(InputField::Bl, "1,5");
    view.Type(InputField::Vbx, "70");
    EXPECT_EQ(form.ComputeCount(), computes);
    EXPECT_EQ(graph.notes, (std::vector<std::string>{kNotesBlNote, kStaleCurvesNote}));
    view.Type(InputField::Bl, "1.5");
    EXPECT_EQ(form.ComputeCount(), ++computes);
    EXPECT_TRUE(graph.notes.empty());
    // Defaults and files recompute once, not per field.
    form.ButtDefaultsClick();
    EXPECT_EQ(form.ComputeCount(), ++computes);
    form.RecalculateAsYouTypeClick(false);
    view.Type(InputField::Vbx, "80");
    EXPECT_EQ(form.ComputeCount(), computes);
}

TEST(MainFormSettings, RecalculateAsYouTypeIsKeptInTheStore) {
    TempDir dir;
    const std::string path = dir / "conf/korvanel/settings";
    {
        SettingsStore store(path);
        FakeView view;
        FakeGraph graph;
        FakeFiles files;
        MainForm form(view, graph, files);
        form.SetSettings(&store);
        EXPECT_FALSE(form.RecalculateAsYouType());
        form.RecalculateAsYouTypeClick(true);
        EXPECT_TRUE(view.errors.empty());
    }
    SettingsStore again(path);
    FileError err;
    ASSERT_TRUE(again.Load(err));
    FakeView view;
    FakeGraph graph;
    FakeFiles files;
    MainForm form(view, graph, files);
    form.SetSettings(&again);
    EXPECT_TRUE(form.RecalculateAsYouType());
}

TEST(MainFormSettings, ASettingThatCannotBeSavedIsSaidAndKeptForTheRun) {
    TempDir dir;
    WriteBytes(dir / "file", "");
    SettingsStore store(dir / "file/korvanel/settings");  // a file where a folder must be
    FakeView view;
    FakeGraph graph;
    FakeFiles files;
    MainForm form(view, graph, files);
    form.SetSettings(&store);
    form.RecalculateAsYouTypeClick(true);
    ASSERT_EQ(view.errors.size(), 1u);
    EXPECT_NE(view.errors[0].find("kept for this run only"), std::string::npos) << view.errors[0];
    EXPECT_TRUE(form.RecalculateAsYouType());
}

}  // namespace
}  // namespace korvanel::testing
