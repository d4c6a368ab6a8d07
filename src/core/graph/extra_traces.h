#pragma once
#include <cstdint>

#include "core/graph/canvas.h"
#include "core/graph/cursor_readout.h"
#include "core/graph/graph_geometry.h"
#include "core/graph/graph_scales.h"
#include "core/graph/trace_colors.h"
#include "core/model/curve_store.h"
#include "core/model/limits.h"

// The headroom curves on the graph: Max SPL, Max Input and group delay over
// the twelve, and the limits drawn where they apply.
//
// Max SPL is drawn 2 pixels wide in segments, each in the colour of the limit
// that binds there (the limit reached first as the input rises), with a
// legend of those colours in the plot's lower right corner; where nothing
// limits it takes its own colour. Max Input (dBV) and group delay (ms) are
// solid, 2 pixels wide, in their own colours, on the amplitude scale.
// A set limit shows as a dashed horizontal line on its curve, in that
// curve's colour, while the curve is shown: Xmax on Speaker X, Vamp on Amp V,
// Iamp on Amp I.
namespace korvanel {

// Apart from the twelve default curve colours and the measurements', and
// readable on both backgrounds.
Color ExtraCurveColor(ExtraCurve c);
Color LimitColor(Limit l);

// Draws the shown extra curves that hold values, on the plot of `geometry`;
// draws nothing for the others.
void DrawExtraCurves(Canvas& canvas, const GraphScales& scales, const ExtraCurveArrays<kSweepPoints>& extra,
                     const ShownExtras& show, GraphGeometry geometry = {});

// Where DrawExtraCurves puts the box naming Max SPL's binding limits,
// measured on `canvas`; an empty area when it draws none.
PixelArea LimitLegendArea(Canvas& canvas, const ExtraCurveArrays<kSweepPoints>& extra, const ShownExtras& show,
                          GraphGeometry geometry = {});

// The limit lines of the limits set in `extra.limits`, for the shown curves,
// across the plot of `geometry`.
void DrawLimitLines(Canvas& canvas, const GraphScales& scales, const ExtraCurveArrays<kSweepPoints>& extra,
                    const ShownCurves& show, const TraceColors& colors, GraphGeometry geometry = {});

// Where the limit lines of `l` stand in graph units (Speaker X in 0.1 mm,
// Amp I x10), and on which curve; false for the limits that have no line.
bool LimitLine(Limit l, double value, Curve& curve, double& graph_value);

}  // namespace korvanel
