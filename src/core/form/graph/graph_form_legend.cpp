/*
 * Draws the curve legend and fits the amplitude scale to the curves on show. Shown() gathers the
 * last request with the extras, reference and measurements, and both the legend and the fit read
 * that one value, so they work from the same traces. A changed legend switch or scale position
 * ends in Redraw().
 */
#include <array>
#include <span>

#include "core/form/graph/graph_form.h"
#include "core/graph/scale_fit.h"

namespace korvanel {

// Before the first request the result stays default-constructed. The reference is handed out as a
// borrowed pointer, usable only while the form keeps it.
ShownTraces GraphForm::Shown() const {
    ShownTraces t;
    if (!have_request_) return t;
    t.curves = request_.curves;
    t.freq_low = request_.settings.freq_low;
    t.decades = request_.settings.decade_count;
    t.show = request_.show;
    t.extras = extras_;
    t.reference = reference_.get();
    t.measurements = measurements_;
    return t;
}

// On screen as in the pictures, which have no window caption to name the
// design: one drawing for both.
void GraphForm::DrawLegendOver(Canvas& canvas, const GraphScales& scales, const PixelArea& notes) const {
    if (!legend_shown_ || !have_request_) return;
    const CurveLegend legend{Shown(), request_.colors, LegendHeader(request_.design_name, request_.settings)};
    const std::array<PixelArea, 1> taken{notes};
    // Notes of width 0 take no room, so an empty span is passed instead of a zero-width area.
    DrawCurveLegend(canvas, scales, legend, geometry_, notes.width > 0 ? std::span<const PixelArea>(taken)
                                                                        : std::span<const PixelArea>());
}

void GraphForm::SetSettings(SettingsStore* settings) {
    settings_store_ = settings;
    if (settings_store_ != nullptr) legend_shown_ = settings_store_->Legend();
}

void GraphForm::SetLegendShown(bool shown) {
    if (legend_shown_ == shown) return;
    legend_shown_ = shown;
    FileError err;
    // The new state is already set, so a failed write costs only its persistence and the redraw
    // still follows.
    if (settings_store_ != nullptr && !settings_store_->SetLegend(shown, err)) {
        view_.ShowError("The setting is kept for this run only: " + err.UserText());
    }
    Redraw();
}

void GraphForm::FitScaleToCurves() {
    double low = 0.0, high = 0.0;
    AmplitudeFit fit;
    if (!ShownAmplitudeRange(Shown(), low, high) || !FitAmplitudeScale(low, high, scales_.NDivs(), fit)) return;
    // Both positions already fit, so neither handler runs and nothing is redrawn.
    if (scales_.Position(ScaleControl::AmplitudePerDiv) == fit.per_div_position &&
        scales_.Position(ScaleControl::AmplitudeOffset) == fit.offset_position) {
        return;
    }
    scales_.SetPosition(ScaleControl::AmplitudePerDiv, fit.per_div_position);
    RunHandler(ScaleControl::AmplitudePerDiv);
    scales_.SetPosition(ScaleControl::AmplitudeOffset, fit.offset_position);
    RunHandler(ScaleControl::AmplitudeOffset);
    Redraw();
}

}  // namespace korvanel
