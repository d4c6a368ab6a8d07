// The main form's undo and redo, the design's file (Save, Save As, Open,
// Open Recent) and the question asked before a changed design is lost.
#include "core/form/main/design_title.h"
#include "core/form/main/main_form.h"

namespace korvanel {

MainForm::Step::Step(MainForm& form, bool recomputes) : form_(form), recomputes_(recomputes) {
    // Typing before a switch is clicked is a step of its own, undone apart.
    if (form_.step_depth_ == 0) form_.CommitPendingEdit();
    ++form_.step_depth_;
}

MainForm::Step::~Step() {
    if (--form_.step_depth_ > 0 || form_.restoring_ || !form_.history_ready_) return;
    form_.history_.Record(form_.Snapshot(), recomputes_);
    form_.ShowDesignState();
}

DesignSnapshot MainForm::Snapshot() const {
    DesignSnapshot s;
    for (const auto& info : InputFields()) s.fields[static_cast<std::size_t>(info.id)] = view_.Text(info.id);
    s.compensator = settings_.use_compensator;
    s.low_up = settings_.use_low_up;
    s.zobel = settings_.use_zobel;
    s.range = checked_range_;
    s.limits = limits_;
    s.file = param_file_name_;
    return s;
}

void MainForm::StartHistory() {
    history_.Reset(Snapshot());
    history_ready_ = true;
    ShowDesignState();
}

void MainForm::CommitPendingEdit() {
    if (!history_ready_ || step_depth_ > 0 || restoring_) return;
    if (history_.Record(Snapshot(), false)) ShowDesignState();
}

bool MainForm::Modified() const { return history_ready_ && history_.Differs(Snapshot()); }

// Text typed since the last step is undone first, and leaves nothing to redo
// once it becomes a step.
bool MainForm::CanUndo() const { return history_.CanUndo() || (history_ready_ && !(Snapshot() == history_.Present())); }
bool MainForm::CanRedo() const { return history_.CanRedo() && Snapshot() == history_.Present(); }

bool MainForm::UpdateTitle() {
    std::string title = DesignTitle(param_file_name_, Modified());
    if (title == window_title_) return false;
    window_title_ = std::move(title);
    view_.SetCaption(window_title_);
    return true;
}

void MainForm::ShowDesignState() {
    if (!history_ready_) return;
    // The graph window's caption repeats the title: drawn again with the
    // curves it shows, none recomputed; the start-up ticks draw the first.
    if (UpdateTitle() && timer_ticks_left_ == 0) PlotCurves();
    view_.SetUndoRedoEnabled(CanUndo(), CanRedo());
}

void MainForm::FieldLeft(InputField) { CommitPendingEdit(); }

void MainForm::Undo() {
    if (!history_ready_) return;
    CommitPendingEdit();
    Restore(history_.Undo());
}

void MainForm::Redo() {
    if (!history_ready_) return;
    CommitPendingEdit();  // typing after an undo drops the redo
    Restore(history_.Redo());
}

// Through the window's fields and boxes, as the change was made, so every
// derived value and the sweep settings follow; their handlers make no step.
void MainForm::Restore(const DesignHistory::Move& move) {
    if (move.design == nullptr) return;
    const DesignSnapshot design = *move.design;
    restoring_ = true;
    {
        // One recalculation at most, below, even while recalculating as
        // you type.
        BulkWrite bulk(*this);
        for (const auto& info : InputFields()) view_.WriteText(info.id, design.fields[static_cast<std::size_t>(info.id)]);
    }
    limits_ = design.limits;
    param_file_name_ = design.file;
    view_.SetNetworkSwitches(design.compensator, design.low_up);
    view_.SetZobelSwitch(design.zobel);
    view_.SetRange(design.range);
    restoring_ = false;
    // An edit recomputed when it was made if it was made while recalculating
    // as you type; undoing it then recomputes too.
    if (move.recomputes || (as_you_type_ && !AnyFieldMarked())) {
        ButtReCalculateClick();
    } else {
        ShowNotes();
    }
    ShowDesignState();
}

bool MainForm::SaveTo(const std::string& path) {
    CommitPendingEdit();
    std::string error;
    if (!files_.Save(path, params_.Params(), Switches(), limits_, error)) {
        view_.ShowError(error);
        return false;
    }
    if (path != param_file_name_) history_.RenameFile(param_file_name_, path);
    param_file_name_ = path;
    history_.MarkSaved();
    view_.AddRecentFile(path);
    ShowDesignState();
    return true;
}

bool MainForm::SaveDesignAs() {
    std::string path;
    if (!view_.ChooseFileToSave(path)) return false;
    return SaveTo(path);
}

bool MainForm::SaveDesign() { return param_file_name_.empty() ? SaveDesignAs() : SaveTo(param_file_name_); }

void MainForm::ButtSaveClick() { SaveDesign(); }

bool MainForm::MaySet(SaveQuestion question) {
    if (!Modified()) return true;
    switch (view_.AskSaveChanges(question, DesignName())) {
        case SaveAnswer::Save:
            return SaveDesign();
        case SaveAnswer::Discard:
            return true;
        case SaveAnswer::Cancel:
            break;
    }
    return false;
}

bool MainForm::MayClose() { return MaySet(SaveQuestion::Close); }

void MainForm::OpenRecent(const std::string& path) {
    if (MaySet(SaveQuestion::Replace)) OpenDesign(path);
}

// Undoing an Open brings the design before it back, with its file: Save
// never writes the older design into the file opened.
void MainForm::OpenDesign(const std::string& path) {
    {
        const Step step(*this, true);
        if (!LoadParameterFile(path)) return;
        view_.ProcessPendingEvents();
    }
    history_.MarkSaved();
    view_.AddRecentFile(path);
    ShowDesignState();
    ComputeCurves();
    PlotCurves();
}

}  // namespace korvanel
