/*
 * Redraws the whole graph by calling the layers' drawing functions from back to front, each
 * covering what lies before it. The grid call also updates the scales that all later layers read,
 * and its window frame is handed back unchanged at the end.
 */
#include "core/graph/plot_curves.h"

#include "core/graph/extra_traces.h"
#include "core/graph/measurement_traces.h"
#include "core/graph/reference_curves.h"
#include "core/graph/step_family.h"
#include "core/graph/tolerance_bands.h"
#include "core/graph/trace_drawing.h"

namespace korvanel {

GraphWindowFrame PlotCurves(Canvas& canvas, GraphScales& scales, const CurveStore& curves, std::int32_t freq_low,
                            std::int32_t decades, const ShownCurves& show, const TraceColors& colors,
                            std::string_view window_title, const ReferenceCurves* reference,
                            std::span<const Measurement> measurements, const ShownExtras& extras,
                            std::span<const CurveStore> family, const ToleranceBands* bands,
                            GraphGeometry geometry) {
    // Must stay first: it clears the surface and recomputes the shifts and spans the traces are
    // placed with.
    GraphWindowFrame frame = DrawLogGrid(canvas, scales, freq_low, decades, window_title, geometry);
    if (reference != nullptr) {
        DrawReference(canvas, scales, *reference, freq_low, decades, show, colors, extras, geometry);
    }
    if (!family.empty()) DrawStepFamily(canvas, scales, family, show, colors, extras, geometry);
    if (bands != nullptr) DrawToleranceBands(canvas, scales, *bands, show, colors, extras, geometry);
    constexpr std::int32_t kLastIndex = static_cast<std::int32_t>(kSweepPoints) - 1;
    for (std::size_t slot = 0; slot < kCurveCount; ++slot) {
        // One flag governs both the amplitude and the phase of a slot.
        if (!show[slot]) continue;
        DispAmplitudeTrace(canvas, scales, kLastIndex, colors.slot[slot], curves.amplitude[slot], geometry);
        DispPhaseTrace(canvas, scales, kLastIndex, colors.slot[slot], curves.phase[slot], geometry);
    }
    DrawLimitLines(canvas, scales, curves.extra, show, colors, geometry);
    DrawExtraCurves(canvas, scales, curves.extra, extras, geometry);
    // Extra measurements are ignored. MeasurementColor clamps its index, so a fifth would
    // otherwise come out in the fourth's colour.
    for (std::size_t i = 0; i < measurements.size() && i < kMaxMeasurements; ++i) {
        DrawMeasurement(canvas, scales, measurements[i], freq_low, decades, MeasurementColor(i), geometry);
    }
    return frame;
}

}  // namespace korvanel
