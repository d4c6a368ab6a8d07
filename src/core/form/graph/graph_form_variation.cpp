#include "core/form/graph/graph_form.h"

// "Step Value..." and "Tolerances...": the dialogs of the plot's menu that
// vary the design, each showing its complete result on the graph.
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

}  // namespace korvanel
