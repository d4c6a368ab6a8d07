/*
 * Runs the graph window's scale controls and draws the plot. A control change goes through
 * RunHandler() and then Redraw(), which calls back the function that the latest Plot() stored.
 * Until FormCreate() has finished and a plot has been made, Redraw() does nothing.
 */
#include "core/form/graph_form.h"

#include "core/graph/plot_curves.h"

namespace korvanel {

GraphForm::GraphForm(GraphView& view, const ScalePositions& positions) : view_(view), scales_(positions) {}

void GraphForm::FormCreate() {
    for (ScaleControl c : {ScaleControl::NDivs, ScaleControl::AmplitudePerDiv, ScaleControl::AmplitudeOffset,
                           ScaleControl::PhasePerDiv, ScaleControl::PhaseOffset}) {
        RunHandler(c);
    }
    graph_ready_ = true;
}

void GraphForm::RunHandler(ScaleControl c) {
    // Click() comes first because it may replace the position, which is then read back for the
    // view.
    view_.SetScaleText(c, scales_.Click(c));
    // A position that no scale can be drawn with falls back to its default.
    view_.SetScalePosition(c, scales_.Position(c));
}

void GraphForm::UpDownClick(ScaleControl c, std::int16_t position) {
    scales_.SetPosition(c, position);
    RunHandler(c);
    Redraw();
}

void GraphForm::CbxWhiteBkgdClick(bool checked) {
    scales_.CbxWhiteBkgdClick(checked);
    Redraw();
}

void GraphForm::Redraw() {
    if (graph_ready_ && redraw_proc_) redraw_proc_();
}

void GraphForm::Plot(const PlotRequest& r, std::function<void()> redraw) {
    redraw_proc_ = std::move(redraw);
    Canvas& canvas = view_.BeginDrawing();
    // The request's curves are dereferenced unchecked, so the pointer must not be null.
    const GraphWindowFrame frame =
        PlotCurves(canvas, scales_, *r.curves, r.freq_low, r.decade_count, r.show, r.colors, r.title);
    view_.SetCaption(frame.caption);
    view_.SetWidth(frame.width);
    view_.EndDrawing();
}

}  // namespace korvanel
