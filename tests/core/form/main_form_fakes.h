/*
 * In-memory replacements that record what a MainForm does to its surroundings, with a fixture that
 * joins them to a real form. A field write enters through FakeView, which calls back into the
 * form; the form then answers with captions, derived texts and plots that tests read from public
 * members. Dialog answers and disk failures are set by the test beforehand. No timer runs here:
 * the view only notes whether it is enabled, and tests call the tick handler themselves.
 */
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/files/parameter_file.h"
#include "core/form/main/main_form.h"
#include "core/form/main/memory_fields.h"

// The main window, the graph window and the disk as the main form's tests
// stand them in.
namespace korvanel::testing {

// Behaves like the GTK window: a write of a different text runs the field's
// change handling synchronously, an equal text runs nothing.
class FakeView : public MainView {
public:
    // Not owned, and null until the fixture sets it; until then a write is recorded but reaches no
    // handler.
    MainForm* form = nullptr;
    // Indexed by the enum value of the field, as are the derived texts and the problem marks.
    std::array<std::string, kInputFieldCount> texts;
    std::array<std::string, kDerivedFieldCount> derived;
    std::string caption;
    std::array<Color, kCurveCount> swatches{};
    bool timer = false;
    std::vector<std::string> errors;
    std::array<std::string, kInputFieldCount> problems;  // each field's mark as last set
    // Entries read "name=text", such as "Bl=10.5"; a write of an equal text adds none.
    std::vector<std::string> events;  // handler runs, in order
    // Dialog answers.
    bool color_ok = false;
    Color color_answer = 0;
    // The colour the form passed to the latest ChooseColor call.
    Color color_initial_seen = 1;
    // An empty path acts as a cancelled dialog.
    std::string open_answer, save_answer;
    int pending_events_processed = 0;
    // The save question: the answer given, and each question asked as
    // "close:NAME" or "replace:NAME".
    SaveAnswer save_changes_answer = SaveAnswer::Discard;
    std::vector<std::string> questions;
    bool can_undo = false, can_redo = false;
    std::vector<std::string> recent;

    // Fields start with their placeholder texts, so a first write of any other text counts as a
    // change.
    FakeView() {
        for (const auto& info : InputFields()) texts[static_cast<std::size_t>(info.id)] = PlaceholderText(info.id);
    }
    // The new text is stored before the handler runs, so a handler that reads the field sees it,
    // and one that writes the same text back returns at the comparison instead of recursing.
    void WriteText(InputField f, const std::string& text) override {
        auto& t = texts[static_cast<std::size_t>(f)];
        if (t == text) return;
        t = text;
        events.push_back(std::string(Info(f).name) + "=" + text);
        if (form) form->FieldChanged(f, text);
    }
    void Type(InputField f, const std::string& text) { WriteText(f, text); }
    std::string Text(InputField f) const override { return texts[static_cast<std::size_t>(f)]; }
    void SetDerivedText(DerivedField f, const std::string& text) override { derived[static_cast<std::size_t>(f)] = text; }
    void SetCaption(const std::string& c) override { caption = c; }
    // The slot is not range-checked and must be below kCurveCount.
    void SetSwatchColor(std::size_t slot, Color c) override { swatches[slot] = c; }
    void SetTimerEnabled(bool on) override { timer = on; }
    void ShowError(const std::string& m) override { errors.push_back(m); }
    // The answer is stored in chosen even on cancel, so the form has to go by the return value.
    bool ChooseColor(Color initial, Color& chosen) override {
        color_initial_seen = initial;
        chosen = color_answer;
        return color_ok;
    }
    bool ChooseFileToOpen(const std::string&, std::string& path) override {
        path = open_answer;
        return !path.empty();
    }
    bool ChooseFileToSave(std::string& path) override {
        path = save_answer;
        return !path.empty();
    }
    void ProcessPendingEvents() override { ++pending_events_processed; }
    void SetFieldProblem(InputField f, const std::string& message) override {
        problems[static_cast<std::size_t>(f)] = message;
    }
    SaveAnswer AskSaveChanges(SaveQuestion q, const std::string& design) override {
        questions.push_back((q == SaveQuestion::Close ? "close:" : "replace:") + design);
        return save_changes_answer;
    }
    void SetUndoRedoEnabled(bool undo, bool redo) override {
        can_undo = undo;
        can_redo = redo;
    }
    void AddRecentFile(const std::string& path) override { recent.push_back(path); }
    // As the boxes' own handlers do: only a change reports.
    void SetNetworkSwitches(bool compensator, bool low_up) override {
        // Compares with the form's own sweep settings, as the view keeps no switch state. Each
        // switch that differs runs its own handler, so changing both makes two calls.
        if (form && form->Sweep().use_compensator != compensator) form->CbxUseCompensatorChange(compensator);
        if (form && form->Sweep().use_low_up != low_up) form->CbxUseLowUpChange(low_up);
    }
    void SetZobelSwitch(bool zobel) override {
        if (form && form->Sweep().use_zobel != zobel) form->CbxUseZobelChange(zobel);
    }
    // As the radio group does: the button losing its check reports first.
    void SetRange(std::size_t index) override {
        // Going from range 1 to range 4 gives RbRangeChange(1, false) and then RbRangeChange(4,
        // true), while choosing the checked range again reports nothing.
        if (!form || form->CheckedRange() == index) return;
        form->RbRangeChange(form->CheckedRange(), false);
        form->RbRangeChange(index, true);
    }
};

// Holds copies, so a plot can still be examined after the request it came from is gone.
struct PlotSeen {
    std::int32_t freq_low, decades;
    ShownCurves show;
    TraceColors colors;
    std::string title;
    SweepSettings settings;
    std::string design;
};

class FakeGraph : public GraphHost {
public:
    std::vector<PlotSeen> plots;
    // The procedure handed over by the latest Plot; calling it plays the part of the graph
    // window's scale controls. It is empty before the first plot, and calling it then would throw.
    std::function<void()> redraw;
    std::vector<std::string> notes;
    // Counts calls, including those that bring the same notes again.
    int note_changes = 0;
    void SetNotes(const std::vector<std::string>& n) override {
        notes = n;
        ++note_changes;
    }
    void Plot(const PlotRequest& r, std::function<void()> proc) override {
        // The values are matched to PlotSeen by position, so both must keep the same order.
        plots.push_back({r.settings.freq_low, r.settings.decade_count, r.show, r.colors, r.title, r.settings, r.design_name});
        redraw = std::move(proc);
    }
};

class FakeFiles : public ParameterFiles {
public:
    // Keyed by the exact bytes of the path; tests also put contents here directly to have a file
    // to open.
    std::map<std::string, ParameterFileContents> disk;
    bool fail_save = false;
    // On failure only error is written, and contents stays as the caller passed it.
    bool Load(const std::string& path, ParameterFileContents& contents, std::string& error) override {
        auto it = disk.find(path);
        if (it == disk.end()) {
            error = "File not found: " + path;
            return false;
        }
        contents = it->second;
        return true;
    }
    // As the file does: a limits section only when a limit is set, the
    // switches always.
    bool Save(const std::string& path, const ParameterSet& p, const DesignSwitches& switches, const Limits& limits,
              std::string& error) override {
        // Tested before the disk is touched, so a failed save leaves an earlier file at that path
        // intact.
        if (fail_save) {
            error = "Disk Full: " + path;
            return false;
        }
        disk[path] = ParameterFileContents{FileValues(p), limits.AnySet(), limits, true, switches};
        return true;
    }
    std::string CurrentFolder() override { return "/tmp"; }
};

// The form comes last because it is built from the three fakes, and so it is also destroyed before
// them.
struct Fixture : ::testing::Test {
    FakeView view;
    FakeGraph graph;
    FakeFiles files;
    MainForm form{view, graph, files};
    void SetUp() override {
        // Has to come before FormCreate, which fills the fields: without the pointer those writes
        // would reach no handler and the form's parameters would not follow.
        view.form = &form;
        form.FormCreate();
    }
    // Runs both start-up ticks, after which the timer is off. They leave computes and plots
    // behind, so tests compare with counts taken after this call.
    void StartUp() {
        form.Timer1Timer();
        form.Timer1Timer();
    }
};

}  // namespace korvanel::testing
