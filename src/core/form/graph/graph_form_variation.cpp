#include "core/form/graph/graph_form.h"

// "Step Value..." and "Tolerances...": the dialogs of the plot's menu that
// vary the design, each showing its complete result on the graph; and "Time
// Response...", which shares their background work and shows its result in
// a window of its own.
namespace korvanel {

void GraphForm::OpenStepValue() {
    if (!have_request_ || design_ == nullptr || work_ == nullptr) return;
    StepSession session(*work_, *design_, [this](StepFamily family) { ShowStepFamily(std::move(family)); });
    view_.RunStepDialog(session);
}

void GraphForm::OpenTolerances() {
    if (!have_request_ || design_ == nullptr || work_ == nullptr) return;
    ToleranceSession session(*work_, *design_, ShownCurveList(),
                             [this](ToleranceResult result) { ShowTolerance(std::move(result)); });
    session.SpreadExtraCurves(ShownExtraList());
    view_.RunToleranceDialog(session);
}

void GraphForm::OpenTimeResponse() {
    if (!have_request_ || design_ == nullptr || work_ == nullptr || sound_ == nullptr) return;
    TimeSession session(*work_, *design_, *sound_, scales_.WhiteBkgd());
    view_.RunTimeDialog(session);
}

}  // namespace korvanel
