#include "core/form/main/main_form.h"

#include "core/form/main/design_title.h"
#include "core/form/main/parameter_apply.h"
#include "core/headroom/headroom_curves.h"
#include "core/model/sweep.h"

namespace korvanel {

MainForm::MainForm(MainView& view, GraphHost& graph, ParameterFiles& files)
    : view_(view), graph_(graph), files_(files), curves_(std::make_unique<CurveStore>()) {
    params_.on_derived_text = [this](DerivedField f, const std::string& text) { view_.SetDerivedText(f, text); };
}

void MainForm::FormCreate() {
    ButtDefaultsClick();  // computes nothing yet: InitDone is false
    SetDefaultSwatches();
    window_title_ = DesignTitle("", false);
    view_.SetCaption(window_title_);
    init_done_ = true;
    StartHistory();
    view_.SetTimerEnabled(true);
}

// Each start-up tick computes and draws for the range whose button is
// checked now, so the graph never shows a range other than the checked one.
void MainForm::Timer1Timer() {
    if (timer_ticks_left_ <= 0) return;
    ApplyRange(checked_range_);
    ComputeCurves();
    PlotCurves();
    ButtReCalculateClick();
    if (--timer_ticks_left_ == 0) view_.SetTimerEnabled(false);
}

void MainForm::FieldChanged(InputField f, const std::string& text) {
    params_.FieldChanged(f, text);
    FieldProblem problem = CheckField(f, text);
    FieldProblem& shown = problems_[static_cast<std::size_t>(f)];
    if (problem.message != shown.message) view_.SetFieldProblem(f, problem.message);
    shown = std::move(problem);
    // Typing shows the "*" at once; the step is made when focus leaves.
    if (step_depth_ == 0 && !restoring_) ShowDesignState();
    if (bulk_writes_ > 0) return;
    // Curves from a field marked bad would mislead: they wait for a valid
    // text or for ReCalculate.
    if (as_you_type_ && init_done_ && !AnyFieldMarked()) {
        ButtReCalculateClick();
        return;
    }
    ShowNotes();
}

bool MainForm::AnyFieldMarked() const {
    return std::any_of(problems_.begin(), problems_.end(),
                       [](const FieldProblem& p) { return p.kind != FieldProblemKind::None; });
}

void MainForm::ShowNotes() {
    std::vector<std::string> notes;
    if (std::string marked = MarkedFieldsNote(problems_); !marked.empty()) notes.push_back(std::move(marked));
    if (have_computed_ && !SameDesign(computed_, InputsOf(params_.Params(), settings_))) notes.emplace_back(kStaleCurvesNote);
    if (notes == notes_) return;
    notes_ = std::move(notes);
    graph_.SetNotes(notes_);
}

void MainForm::SetSettings(SettingsStore* settings) {
    settings_store_ = settings;
    as_you_type_ = settings_store_ != nullptr && settings_store_->RecalculateAsYouType();
}

void MainForm::RecalculateAsYouTypeClick(bool on) {
    if (on == as_you_type_) return;
    as_you_type_ = on;
    FileError err;
    if (settings_store_ != nullptr && !settings_store_->SetRecalculateAsYouType(on, err)) {
        view_.ShowError("The setting is kept for this run only: " + err.UserText());
    }
    if (on && init_done_ && have_computed_ && !AnyFieldMarked() &&
        !SameDesign(computed_, InputsOf(params_.Params(), settings_))) {
        ButtReCalculateClick();
    }
}

void MainForm::ButtReCalculateClick() {
    ComputeCurves();
    PlotCurves();
}

void MainForm::TypeValuesAndRecalculate(const std::vector<std::pair<InputField, std::string>>& values) {
    const Step step(*this, true);
    // Through the window's fields, so their change handlers run as for typing.
    {
        BulkWrite bulk(*this);
        for (const auto& [field, text] : values) view_.WriteText(field, text);
    }
    ButtReCalculateClick();
}

void MainForm::ButtDefaultsClick() {
    if (!MaySet(SaveQuestion::Replace)) return;
    const Step step(*this, true);
    {
        BulkWrite bulk(*this);
        params_.WriteDefaults(view_);
    }
    if (init_done_) {
        ComputeCurves();
        PlotCurves();
    }
    ShowNotes();
}

void MainForm::ApplyRange(std::size_t index) {
    settings_.freq_low = kRanges[index].freq_low;
    settings_.decade_count = kRanges[index].decade_count;
}

// Runs for the button that loses its check and for the one that gains it;
// the toolkit reports the loser first, so the new pair is left in force.
void MainForm::RbRangeChange(std::size_t index, bool checked) {
    if (index >= kRanges.size()) return;
    const Step step(*this, true);
    if (checked) checked_range_ = index;
    ApplyRange(index);
    ComputeCurves();
    PlotCurves();
}

void MainForm::CbxUseCompensatorChange(bool checked) {
    const Step step(*this, true);
    settings_.use_compensator = checked;
    ButtReCalculateClick();
}

void MainForm::CbxUseLowUpChange(bool checked) {
    const Step step(*this, true);
    settings_.use_low_up = checked;
    ButtReCalculateClick();
}

void MainForm::CbxUseZobelChange(bool checked) {
    const Step step(*this, true);
    settings_.use_zobel = checked;
    ButtReCalculateClick();
}

void MainForm::CbxShowChange(std::size_t slot, bool checked) {
    if (slot >= kCurveCount) return;
    show_[slot] = checked;
    PlotCurves();
}

void MainForm::LblSelColorClick(std::size_t slot) {
    if (slot >= kCurveCount) return;
    // The chooser opens at the colour the curve has, so that a small change
    // starts from it; "All" is a curve like the others and does the same.
    Color chosen = 0;
    if (view_.ChooseColor(colors_.slot[slot], chosen)) colors_.slot[slot] = chosen;
    PlotCurves();
    view_.SetSwatchColor(slot, colors_.slot[slot]);
}

void MainForm::SetDefaultSwatches() {
    SetDefaultColors(colors_);
    for (std::size_t i = 0; i < kCurveCount; ++i) view_.SetSwatchColor(i, colors_.slot[i]);
}

void MainForm::ButtDefaultColorsClick() { SetDefaultSwatches(); }

void MainForm::ComputeCurves() {
    params_.UpdateCompensatorValues();
    sweeper_.Sweep(params_.Params(), settings_, *curves_);
    ComputeExtraCurves(params_.Params(), settings_, limits_, sweeper_.Frequencies(), *curves_);
    ++compute_count_;
    computed_ = InputsOf(params_.Params(), settings_);
    have_computed_ = true;
}

void MainForm::SetLimits(const Limits& limits) {
    const Step step(*this, true);
    limits_ = limits;
    ButtReCalculateClick();
}

void MainForm::PlotCurves() {
    if (!init_done_) return;
    UpdateTitle();  // the graph's caption repeats it
    PlotRequest request{curves_.get(), show_, colors_, window_title_, settings_, DesignName()};
    graph_.Plot(request, [this] { PlotCurves(); });
    ShowNotes();
}

DesignSwitches MainForm::Switches() const {
    return DesignSwitches{settings_.use_compensator, settings_.use_low_up, settings_.use_zobel, checked_range_};
}

std::string MainForm::DesignName() const { return DesignNameOf(param_file_name_); }

bool MainForm::LoadParameterFile(const std::string& path) {
    ParameterFileContents contents;
    std::string error;
    if (!files_.Load(path, contents, error)) {
        view_.ShowError(error);
        return false;
    }
    param_file_name_ = path;
    UpdateTitle();
    {
        BulkWrite bulk(*this);
        ApplyParameterValues(params_, view_, contents.values);
    }
    ShowNotes();
    // A file without limits keeps the user's, as it keeps the input level,
    // and one without switches (from elsewhere) keeps the window's.
    if (contents.has_limits) limits_ = contents.limits;
    if (contents.has_switches) {
        // Through the buttons, so that they show what the sweep uses.
        const DesignSwitches& s = contents.switches;
        view_.SetNetworkSwitches(s.compensator, s.low_up);
        view_.SetZobelSwitch(s.zobel);
        view_.SetRange(s.range);
    }
    return true;
}

void MainForm::ButtOpenClick() {
    if (!MaySet(SaveQuestion::Replace)) return;
    std::string path;
    if (!view_.ChooseFileToOpen(files_.CurrentFolder(), path)) return;  // a cancel changes nothing
    OpenDesign(path);
}

// The design at start is the file's: nothing to undo, nothing changed.
void MainForm::OpenAtStart(const std::string& path) {
    if (!LoadParameterFile(path)) return;
    StartHistory();
    view_.AddRecentFile(path);
}

void MainForm::ButtSaveAsClick() { SaveDesignAs(); }

}  // namespace korvanel
