#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/files/parameter_file.h"
#include "core/form/common/design_editor.h"
#include "core/form/main/design_inputs.h"
#include "core/form/main/field_check.h"
#include "core/form/main/parameter_form.h"
#include "core/form/main/save_question.h"
#include "core/graph/canvas.h"
#include "core/graph/trace_colors.h"
#include "core/history/design_history.h"
#include "core/model/curve_store.h"
#include "core/model/frequency_range.h"
#include "core/model/sweep.h"
#include "core/settings/settings_store.h"

// What each handler of the main window does, on plain state. The window
// itself only builds widgets and forwards every signal here in one line.
namespace korvanel {

// What the design's history and its file need of the main window.
class DesignChangesView {
public:
    virtual ~DesignChangesView() = default;
    // Asks whether to save the changed design `design` first (modal).
    virtual SaveAnswer AskSaveChanges(SaveQuestion question, const std::string& design) = 0;
    // Undo and Redo greyed or not, wherever they are offered.
    virtual void SetUndoRedoEnabled(bool can_undo, bool can_redo) = 0;
    // A parameter file was opened or saved: the desktop's recent files list it.
    virtual void AddRecentFile(const std::string& path) = 0;
};

// The main window as the form logic drives it.
class MainView : public InputFieldsView, public DesignChangesView {
public:
    virtual void SetDerivedText(DerivedField f, const std::string& text) = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    virtual void SetSwatchColor(std::size_t slot, Color color) = 0;  // slot 0..11
    virtual void SetTimerEnabled(bool enabled) = 0;
    virtual void ShowError(const std::string& message) = 0;
    // Modal dialogs; false when cancelled.
    virtual bool ChooseColor(Color initial, Color& chosen) = 0;
    virtual bool ChooseFileToOpen(const std::string& folder, std::string& path) = 0;
    virtual bool ChooseFileToSave(std::string& path) = 0;
    virtual void ProcessPendingEvents() = 0;
    // Sets the "Use Compensator" and "Use Low-Up" boxes; a change reaches
    // the form through the boxes' own handlers.
    virtual void SetNetworkSwitches(bool compensator, bool low_up) = 0;
    // Sets the "Use Zobel" box, and checks range button `index` (into
    // kRanges); likewise through their own handlers.
    virtual void SetZobelSwitch(bool zobel) = 0;
    virtual void SetRange(std::size_t index) = 0;
    // Marks field f as holding a text the design cannot be trusted with,
    // `message` saying what was taken instead; "" clears the mark.
    virtual void SetFieldProblem(InputField f, const std::string& message) = 0;
};

// What a redraw needs of the graph window: register the redraw procedure,
// draw the grid for the range, then the shown traces.
struct PlotRequest {
    const CurveStore* curves;
    ShownCurves show;
    TraceColors colors;
    std::string title;         // becomes the graph window's caption at the grid drawing
    SweepSettings settings{};  // range and switches the curves were computed with
    std::string design_name;   // the design as the title names it: "Defaults" or the file's name
};
class GraphHost {
public:
    virtual ~GraphHost() = default;
    virtual void Plot(const PlotRequest& request, std::function<void()> redraw) = 0;
    // One line per note the graph shows over its curves (marked fields,
    // curves older than the fields); none clears them. A host that draws no
    // picture of its own has nothing to show them on.
    virtual void SetNotes(const std::vector<std::string>& /*notes*/) {}
};

// The graph's note while the shown curves are not those of the fields.
inline constexpr const char* kStaleCurvesNote = "Curves of the design before the last edits: ReCalculate";

// Reading and writing parameter files, so the logic can be tested without disk.
class ParameterFiles {
public:
    virtual ~ParameterFiles() = default;
    // Reads the whole file or nothing; on failure `error` is the text to show.
    virtual bool Load(const std::string& path, ParameterFileContents& contents, std::string& error) = 0;
    virtual bool Save(const std::string& path, const ParameterSet& params, const DesignSwitches& switches,
                      const Limits& limits, std::string& error) = 0;
    virtual std::string CurrentFolder() = 0;
};

class MainForm final : public DesignEditor {
public:
    MainForm(MainView& view, GraphHost& graph, ParameterFiles& files);

    // Start-up, after the graph window exists.
    void FormCreate();
    void Timer1Timer();

    // Input fields: the toolkit reports every change of a field's text.
    void FieldChanged(InputField f, const std::string& text);

    void ButtReCalculateClick();
    void ButtDefaultsClick();
    // A range radio button changed state, either way.
    void RbRangeChange(std::size_t index, bool checked);
    void CbxUseCompensatorChange(bool checked);
    void CbxUseLowUpChange(bool checked);
    void CbxUseZobelChange(bool checked);
    void CbxShowChange(std::size_t slot, bool checked);
    void LblSelColorClick(std::size_t slot);
    void ButtDefaultColorsClick();
    void ButtOpenClick();
    // A parameter file named when the program starts, after FormCreate: read
    // as "Open..." reads it, with the same message when it fails (the
    // defaults stay); the start-up ticks compute and draw it.
    void OpenAtStart(const std::string& path);
    void ButtSaveAsClick();

    void ComputeCurves();
    void PlotCurves();

    // "Recalculate as You Type" in the plot's menu: while on, every edit that
    // leaves no field marked recomputes and redraws at once. Turning it on
    // brings outdated curves up to date; the choice is kept in `settings`
    // (none: for this run only), whose value it starts from.
    void SetSettings(SettingsStore* settings);
    void RecalculateAsYouTypeClick(bool on);
    bool RecalculateAsYouType() const { return as_you_type_; }
    const FieldProblem& Problem(InputField f) const { return problems_[static_cast<std::size_t>(f)]; }
    // The graph's notes as last passed on.
    const std::vector<std::string>& Notes() const { return notes_; }

    // DesignEditor, for the fit.
    const ParameterSet& Design() const override { return params_.Params(); }
    void TypeValuesAndRecalculate(const std::vector<std::pair<InputField, std::string>>& values) override;
    const SweepSettings& Settings() const override { return settings_; }
    std::string FieldText(InputField f) const override { return view_.Text(f); }
    void SetNetworks(bool compensator, bool low_up) override {
        const Step step(*this, true);
        view_.SetNetworkSwitches(compensator, low_up);
    }
    const Limits& DesignLimits() const override { return limits_; }
    void SetLimits(const Limits& limits) override;

    // State, for the windows and the tests.
    const ParameterForm& Parameters() const { return params_; }
    const SweepSettings& Sweep() const { return settings_; }
    std::size_t CheckedRange() const { return checked_range_; }
    // The switches and the checked range, as a parameter file keeps them.
    DesignSwitches Switches() const;
    const CurveStore& Curves() const { return *curves_; }
    bool InitDone() const { return init_done_; }
    const std::string& WindowTitle() const { return window_title_; }
    // The design as the window title names it: "Defaults" or the file's name.
    std::string DesignName() const;
    const std::string& ParamFileName() const { return param_file_name_; }
    Color TraceColor(std::size_t slot) const { return colors_.slot[slot]; }
    int ComputeCount() const { return compute_count_; }

    // The design's history and its file (design_changes.cpp).
    // Focus left input field f: what was typed in it since is one step.
    void FieldLeft(InputField f);
    void Undo();
    void Redo();
    // Saves to the design's file, or as "Save As" does while it has none.
    void ButtSaveClick();
    // Opens a file the recent files list names, as "Open..." opens one.
    void OpenRecent(const std::string& path);
    // The main window is asked to close: false to keep it open. A changed
    // design asks first.
    bool MayClose();
    // The design differs from what was last saved (or from the start).
    bool Modified() const;
    bool CanUndo() const;
    bool CanRedo() const;

private:
    // One change of the design as one step of its history: text typed into
    // a field before it becomes a step of its own, and everything changed
    // while a Step lives, however many handlers run, becomes one step.
    // `recomputes`: undoing or redoing it recomputes the curves.
    class Step {
    public:
        Step(MainForm& form, bool recomputes);
        ~Step();
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        MainForm& form_;
        bool recomputes_;
    };

    DesignSnapshot Snapshot() const;
    // The history starts anew at the design as it stands, counted as saved.
    void StartHistory();
    // Text typed into a field since the last step becomes a step.
    void CommitPendingEdit();
    void Restore(const DesignHistory::Move& move);
    // The title and the Undo/Redo commands, after a change.
    void ShowDesignState();
    // True when the title changed.
    bool UpdateTitle();
    // Asks before the design is replaced or closed; false when the user
    // cancels, or cancels the Save As that saving needs.
    bool MaySet(SaveQuestion question);
    bool SaveDesign();
    bool SaveDesignAs();
    bool SaveTo(const std::string& path);
    // Opens `path` as one step, counted as saved.
    void OpenDesign(const std::string& path);

    // The default colours into every slot and swatch; no redraw.
    void SetDefaultSwatches();
    // Reads `path` into the fields, into the limits and into the switches
    // and range when the file has them, and names the design after it;
    // false, with the message shown, when it cannot be read.
    bool LoadParameterFile(const std::string& path);
    void ApplyRange(std::size_t index);
    bool AnyFieldMarked() const;
    // Tells the graph which notes apply now, when they changed.
    void ShowNotes();
    // Many fields written by the program itself (defaults, a file, the fit)
    // recompute once at the end, not at each field.
    struct BulkWrite {
        explicit BulkWrite(MainForm& f) : form(f) { ++form.bulk_writes_; }
        ~BulkWrite() { --form.bulk_writes_; }
        MainForm& form;
    };

    MainView& view_;
    GraphHost& graph_;
    ParameterFiles& files_;
    ParameterForm params_;
    SweepSettings settings_;
    Sweeper sweeper_;
    std::unique_ptr<CurveStore> curves_;
    Limits limits_{};
    ShownCurves show_{};
    TraceColors colors_{};
    std::size_t checked_range_ = kDefaultRangeIndex;
    bool init_done_ = false;
    int timer_ticks_left_ = 2;
    int compute_count_ = 0;
    std::string window_title_;
    std::string param_file_name_;
    FieldProblems problems_{};
    bool have_computed_ = false;
    DesignInputs computed_{};  // what the curves were computed from
    std::vector<std::string> notes_;
    bool as_you_type_ = false;
    int bulk_writes_ = 0;
    SettingsStore* settings_store_ = nullptr;
    DesignHistory history_;
    bool history_ready_ = false;  // from the end of FormCreate on
    int step_depth_ = 0;
    bool restoring_ = false;  // undo or redo is writing a snapshot back
};

}  // namespace korvanel
