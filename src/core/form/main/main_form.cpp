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
    // Typing shows the "*" at once; the step is made when focus leaves.
    if (step_depth_ == 0 && !restoring_) ShowDesignState();
}

void MainForm::ButtReCalculateClick() {
    ComputeCurves();
    PlotCurves();
}

void MainForm::TypeValuesAndRecalculate(const std::vector<std::pair<InputField, std::string>>& values) {
    const Step step(*this, true);
    // Through the window's fields, so their change handlers run as for typing.
    for (const auto& [field, text] : values) view_.WriteText(field, text);
    ButtReCalculateClick();
}

void MainForm::ButtDefaultsClick() {
    if (!MaySet(SaveQuestion::Replace)) return;
    const Step step(*this, true);
    params_.WriteDefaults(view_);
    if (init_done_) {
        ComputeCurves();
        PlotCurves();
    }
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
    Color chosen = 0;
    if (view_.ChooseColor(last_dialog_color_, chosen)) {
        last_dialog_color_ = chosen;
        colors_.slot[slot] = chosen;
    }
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
    ApplyParameterValues(params_, view_, contents.values);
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
