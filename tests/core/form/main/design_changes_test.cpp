#include <gtest/gtest.h>

#include <string>

#include "../main_form_fakes.h"

// The design's history as the main window offers it: undo and redo of every
// kind of change, recomputing as the change did; the title's "*"; Save; and
// the question asked before a changed design is closed or replaced.
namespace korvanel {
namespace {

using testing::Fixture;

std::string TextOf(const testing::FakeView& view, InputField f) { return view.texts[static_cast<std::size_t>(f)]; }

// Keystrokes, each reported as the field's whole text, then focus leaves.
void TypeKeys(testing::FakeView& view, MainForm& form, InputField f, const std::string& text) {
    for (std::size_t n = 1; n <= text.size(); ++n) view.Type(f, text.substr(0, n));
    form.FieldLeft(f);
}

TEST_F(Fixture, TheKeystrokesInAFieldAreOneStepAndUndoBringsTheTypedTextBack) {
    StartUp();
    EXPECT_EQ(view.caption, "Korvanel V 1.0 .... Defaults");
    EXPECT_FALSE(view.can_undo);
    const int computes = form.ComputeCount();
    view.Type(InputField::Re, "6.");  // being typed: the "*" at once, and undo offered
    EXPECT_EQ(view.caption, "Korvanel V 1.0 .... *Defaults");
    EXPECT_EQ(graph.plots.back().title, "Korvanel V 1.0 .... *Defaults");  // the graph's caption follows
    EXPECT_TRUE(view.can_undo);
    TypeKeys(view, form, InputField::Re, "6.50");
    TypeKeys(view, form, InputField::Rbx, "0.02");

    form.Undo();
    EXPECT_EQ(TextOf(view, InputField::Rbx), "0.011");
    EXPECT_EQ(TextOf(view, InputField::Re), "6.50");  // as typed, not as a number would be shown
    EXPECT_EQ(form.Parameters().Params().Re, 6.5);
    form.Undo();
    EXPECT_EQ(TextOf(view, InputField::Re), "2.6");
    EXPECT_EQ(form.Parameters().Params().Re, 2.6);
    EXPECT_EQ(view.caption, "Korvanel V 1.0 .... Defaults");  // back at the start: unchanged
    EXPECT_FALSE(view.can_undo);
    EXPECT_TRUE(view.can_redo);
    form.Redo();
    form.Redo();
    EXPECT_EQ(TextOf(view, InputField::Rbx), "0.02");
    EXPECT_EQ(form.ComputeCount(), computes);  // field edits compute nothing, undone or redone
}

// Ctrl+Z while still typing undoes the typing; typing after an undo drops the redo.
TEST_F(Fixture, UndoWhileTypingAndRedoDroppedByANewChange) {
    StartUp();
    TypeKeys(view, form, InputField::Re, "3");
    view.Type(InputField::Re, "4");
    form.Undo();
    EXPECT_EQ(TextOf(view, InputField::Re), "3");
    EXPECT_TRUE(view.can_redo);
    view.Type(InputField::Re, "5");
    EXPECT_FALSE(view.can_redo);  // greyed at the first key
    form.Redo();
    EXPECT_EQ(TextOf(view, InputField::Re), "5");
    form.Undo();
    EXPECT_EQ(TextOf(view, InputField::Re), "3");
}

// Each kind of change is one step, and undo and redo recompute where it did.
TEST_F(Fixture, EveryKindOfChangeIsOneStepAndRecomputesAsItDid) {
    StartUp();
    files.disk["/d/box.param"] = ParameterFileContents{FileValues(form.Parameters().Params()), false, {}, true,
                                                       DesignSwitches{true, true, false, 2}};
    Limits limits;
    limits[Limit::Xmax] = 4;
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"switch", [&] { view.SetZobelSwitch(true); }},
        {"range", [&] { view.SetRange(kDefaultRangeIndex + 2); }},
        {"fit's Apply", [&] { form.TypeValuesAndRecalculate({{InputField::Re, "5"}, {InputField::Bl, "7"}}); }},
        {"driver's networks", [&] { form.SetNetworks(true, true); }},
        {"limits", [&] { form.SetLimits(limits); }},
        {"open", [&] {
             view.open_answer = "/d/box.param";
             form.ButtOpenClick();
         }},
        {"defaults", [&] { form.ButtDefaultsClick(); }},
    };
    for (const auto& c : cases) {
        TypeKeys(view, form, InputField::Rbx, "0.05");  // something for Defaults to replace
        const DesignSwitches switches = form.Switches();
        const Limits before_limits = form.DesignLimits();
        const std::string bl = TextOf(view, InputField::Bl);
        c.change();
        const DesignSwitches after = form.Switches();
        const std::string after_rbx = TextOf(view, InputField::Rbx);
        int computes = form.ComputeCount();
        form.Undo();
        EXPECT_GT(form.ComputeCount(), computes) << c.what;
        EXPECT_EQ(form.Switches(), switches) << c.what;
        EXPECT_EQ(form.DesignLimits(), before_limits) << c.what;
        EXPECT_EQ(TextOf(view, InputField::Bl), bl) << c.what;
        EXPECT_EQ(TextOf(view, InputField::Rbx), "0.05") << c.what;
        EXPECT_EQ(form.Sweep().use_zobel, switches.zobel) << c.what;
        EXPECT_EQ(form.Sweep().freq_low, kRanges[switches.range].freq_low) << c.what;
        EXPECT_EQ(graph.plots.back().settings.use_compensator, switches.compensator) << c.what;
        computes = form.ComputeCount();
        form.Redo();
        EXPECT_GT(form.ComputeCount(), computes) << c.what;
        EXPECT_EQ(form.Switches(), after) << c.what;
        EXPECT_EQ(TextOf(view, InputField::Rbx), after_rbx) << c.what;
        form.Undo();
        form.Undo();  // and the typing before it, a step of its own
        EXPECT_EQ(TextOf(view, InputField::Rbx), "0.011") << c.what;
    }
}

TEST_F(Fixture, SaveNamesTheFileAndUndoingBackToItIsUnchanged) {
    StartUp();
    TypeKeys(view, form, InputField::Re, "6.5");
    view.save_answer.clear();
    form.ButtSaveClick();  // no file yet: Save As, here cancelled
    EXPECT_TRUE(files.disk.empty());
    EXPECT_EQ(view.caption, "Korvanel V 1.0 .... *Defaults");
    view.save_answer = "/d/woofer.param";
    form.ButtSaveClick();
    ASSERT_EQ(files.disk.count("/d/woofer.param"), 1u);
    EXPECT_EQ(files.disk["/d/woofer.param"].values, FileValues(form.Parameters().Params()));
    EXPECT_EQ(view.caption, "Korvanel V 1.0 ..../woofer.param");
    EXPECT_EQ(graph.plots.back().title, "Korvanel V 1.0 ..../woofer.param");
    EXPECT_EQ(form.DesignName(), "woofer.param");
    EXPECT_EQ(view.recent, (std::vector<std::string>{"/d/woofer.param"}));

    // Typed but not yet a step: saved all the same, and from then on Save asks nothing.
    view.Type(InputField::Re, "7");
    view.save_answer.clear();
    form.ButtSaveClick();
    EXPECT_EQ(files.disk["/d/woofer.param"].values, FileValues(form.Parameters().Params()));
    EXPECT_EQ(view.caption, "Korvanel V 1.0 ..../woofer.param");
    form.Undo();
    EXPECT_EQ(view.caption, "Korvanel V 1.0 ..../*woofer.param");
    form.Redo();
    EXPECT_EQ(view.caption, "Korvanel V 1.0 ..../woofer.param");

    // A failed save keeps the "*".
    view.Type(InputField::Re, "8");
    files.fail_save = true;
    form.ButtSaveClick();
    EXPECT_EQ(view.errors.size(), 1u);
    EXPECT_EQ(view.caption, "Korvanel V 1.0 ..../*woofer.param");
}

// Undoing an Open goes back to the file before it, so that Save never
// writes the older design into the file opened; a Save As takes the states
// typed before it along to the new file.
TEST_F(Fixture, UndoingAnOpenBringsBackTheFileBeforeIt) {
    StartUp();
    TypeKeys(view, form, InputField::Re, "6.5");
    view.save_answer = "/d/mine.param";
    form.ButtSaveClick();
    TypeKeys(view, form, InputField::Re, "7");
    form.Undo();
    view.save_answer.clear();
    form.ButtSaveClick();  // the edit before Save As belongs to mine.param
    EXPECT_EQ(files.disk["/d/mine.param"].values, FileValues(form.Parameters().Params()));
    EXPECT_EQ(view.caption, "Korvanel V 1.0 ..../mine.param");

    files.disk["/d/other.param"] = files.disk["/d/mine.param"];
    files.disk["/d/other.param"].values[0] = 9;
    const ParameterFileContents other = files.disk["/d/other.param"];
    view.open_answer = "/d/other.param";
    form.ButtOpenClick();
    EXPECT_EQ(view.caption, "Korvanel V 1.0 ..../other.param");
    form.Undo();
    EXPECT_EQ(form.ParamFileName(), "/d/mine.param");
    EXPECT_EQ(form.DesignName(), "mine.param");
    TypeKeys(view, form, InputField::Re, "8");
    form.ButtSaveClick();
    EXPECT_EQ(files.disk["/d/other.param"].values, other.values);  // untouched
    EXPECT_EQ(files.disk["/d/mine.param"].values, FileValues(form.Parameters().Params()));
    form.Redo();  // nothing to redo after the new edit
    EXPECT_EQ(form.ParamFileName(), "/d/mine.param");
}

// While recalculating as you type an edit recomputed, so undoing it does.
TEST_F(Fixture, UndoRecomputesAnEditThatRecomputedAsItWasTyped) {
    StartUp();
    form.RecalculateAsYouTypeClick(true);
    TypeKeys(view, form, InputField::Vbx, "80");
    const int computes = form.ComputeCount();
    form.Undo();
    EXPECT_EQ(form.ComputeCount(), computes + 1);  // once for the whole step
    EXPECT_TRUE(graph.notes.empty());
}

// A fresh program, past its start-up ticks.
struct Program {
    testing::FakeView view;
    testing::FakeGraph graph;
    testing::FakeFiles files;
    MainForm form{view, graph, files};
    Program() {
        view.form = &form;
        form.FormCreate();
        form.Timer1Timer();
        form.Timer1Timer();
    }
};

// Each question with each answer. Closing: MayClose's answer; replacing
// (Open, Open Recent, Defaults): whether the other design came.
TEST(DesignChangesTest, TheQuestionBeforeAChangedDesignIsClosedOrReplaced) {
    enum Action { Close, Open, Recent, Defaults };
    const struct {
        Action action;
        SaveAnswer answer;
        const char* save_as;  // the Save As dialog's answer; "" cancels it
        bool goes_on, saved;
    } cases[] = {
        {Close, SaveAnswer::Cancel, "", false, false},
        {Close, SaveAnswer::Discard, "", true, false},
        {Close, SaveAnswer::Save, "/d/mine.param", true, true},
        {Close, SaveAnswer::Save, "", false, false},  // Save As cancelled: the close too
        {Open, SaveAnswer::Cancel, "", false, false},
        {Open, SaveAnswer::Discard, "", true, false},
        {Open, SaveAnswer::Save, "/d/mine.param", true, true},
        {Open, SaveAnswer::Save, "", false, false},
        {Recent, SaveAnswer::Cancel, "", false, false},
        {Recent, SaveAnswer::Save, "/d/mine.param", true, true},
        {Defaults, SaveAnswer::Cancel, "", false, false},
        {Defaults, SaveAnswer::Discard, "", true, false},
        {Defaults, SaveAnswer::Save, "/d/mine.param", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(static_cast<int>(c.action)) + " " +
                     ::testing::PrintToString(static_cast<int>(c.answer)) + " '" + c.save_as + "'");
        Program p;
        p.files.disk["/d/other.param"] =
            ParameterFileContents{FileValues(p.form.Parameters().Params()), false, {}, false, {}};
        p.files.disk["/d/other.param"].values[static_cast<std::size_t>(InputField::Rbx)] = 0.5;
        p.view.Type(InputField::Rbx, "0.03");  // being typed counts
        const int computes = p.form.ComputeCount();
        p.view.save_changes_answer = c.answer;
        p.view.save_answer = c.save_as;
        p.view.open_answer = "/d/other.param";
        bool went_on = false;
        switch (c.action) {
            case Close:
                went_on = p.form.MayClose();
                break;
            case Open:
                p.form.ButtOpenClick();
                went_on = TextOf(p.view, InputField::Rbx) != "0.03";
                break;
            case Recent:
                p.form.OpenRecent("/d/other.param");
                went_on = TextOf(p.view, InputField::Rbx) != "0.03";
                break;
            case Defaults:
                p.form.ButtDefaultsClick();
                went_on = TextOf(p.view, InputField::Rbx) == "0.011";
                break;
        }
        ASSERT_EQ(p.view.questions.size(), 1u);
        EXPECT_EQ(p.view.questions[0], std::string(c.action == Close ? "close:" : "replace:") + "Defaults");
        EXPECT_EQ(went_on, c.goes_on);
        EXPECT_EQ(p.files.disk.count("/d/mine.param"), c.saved ? 1u : 0u);
        if (c.saved) {
            EXPECT_EQ(p.files.disk["/d/mine.param"].values[static_cast<std::size_t>(InputField::Rbx)], 0.03);
        }
        if (!c.goes_on) {  // Cancel changes nothing
            EXPECT_EQ(TextOf(p.view, InputField::Rbx), "0.03");
            EXPECT_EQ(p.form.ComputeCount(), computes);
            EXPECT_TRUE(p.form.Modified());
        }
    }
}

// An unchanged design is closed or replaced without a question; opening
// and saving put the file on the desktop's recent list.
TEST_F(Fixture, AnUnchangedDesignAsksNothing) {
    StartUp();
    files.disk["/d/a.param"] = ParameterFileContents{FileValues(form.Parameters().Params()), false, {}, false, {}};
    view.open_answer = "/d/a.param";
    form.ButtOpenClick();
    form.OpenRecent("/d/a.param");
    form.ButtDefaultsClick();  // the same values: still unchanged
    EXPECT_TRUE(form.MayClose());
    EXPECT_TRUE(view.questions.empty());
    EXPECT_EQ(view.recent, (std::vector<std::string>{"/d/a.param", "/d/a.param"}));
}

}  // namespace
}  // namespace korvanel
