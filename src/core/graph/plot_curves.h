#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "core/graph/canvas.h"
#include "core/graph/graph_geometry.h"
#include "core/graph/graph_scales.h"
#include "core/graph/log_grid.h"
#include "core/graph/trace_colors.h"
#include "core/measure/measurement_file.h"
#include "core/model/curve_store.h"

// One complete redraw of the graph: the grid, then for every shown slot in
// slot order its amplitude trace (solid) and phase trace (dashed) in the
// slot's colour, so slot 12 ends up on top; then the limit lines and the
// shown extra curves (core/graph/extra_traces.h). A held reference design goes
// between the grid and the live traces, and a stepped value's family
// (core/graph/step_family.h) or a tolerance spread (core/graph/tolerance_bands.h)
// after it, also under the live traces; measurements go over the traces,
// measurement i in MeasurementColor(i) (core/graph/measurement_traces.h), at
// most kMaxMeasurements of them. Everything is drawn on the surface of one
// geometry, the default 1000 x 700 unless asked otherwise. There is no
// partial redraw.
namespace korvanel {

struct ReferenceCurves;  // core/graph/reference_curves.h
struct ToleranceBands;   // core/graph/tolerance_bands.h

// freq_low and decades are the sweep range the curves were computed for.
// Returns what the window around the surface should show (see DrawLogGrid).
GraphWindowFrame PlotCurves(Canvas& canvas, GraphScales& scales, const CurveStore& curves, std::int32_t freq_low,
                            std::int32_t decades, const ShownCurves& show, const TraceColors& colors,
                            std::string_view window_title = {}, const ReferenceCurves* reference = nullptr,
                            std::span<const Measurement> measurements = {}, const ShownExtras& extras = {},
                            std::span<const CurveStore> family = {}, const ToleranceBands* bands = nullptr,
                            GraphGeometry geometry = {});

}  // namespace korvanel
