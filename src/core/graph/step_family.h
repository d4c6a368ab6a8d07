#pragma once
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "core/graph/canvas.h"
#include "core/graph/cursor_readout.h"
#include "core/graph/graph_geometry.h"
#include "core/graph/graph_scales.h"
#include "core/graph/trace_colors.h"
#include "core/model/curve_store.h"

// A value of the design stepped through a range shows as a family of curves:
// each shown curve once per step, all in the curve's colour, the first step
// dimmest and the last at full strength, drawn under the live curves so the
// design as it stands comes last and solid.
namespace korvanel {

// The first step's colour lies this far from the slot colour toward the background.
inline constexpr double kFirstStepDimming = 0.75;

// `full` moved toward the background by kFirstStepDimming × (count - 1 - index) / (count - 1),
// per channel, rounded to the nearest level: the last step (and a single one) is `full` itself.
Color StepColor(Color full, bool white_bkgd, std::size_t index, std::size_t count);

// Every step's shown curves, steps in order, amplitude solid and phase dashed as the
// live traces (DispAmplitudeTrace, DispPhaseTrace), then the shown extra curves that
// hold values, 2 pixels wide, each in its own colour (ExtraCurveColor), shaded the same
// way, on the plot of `geometry`. The steps were swept over the live curves' range. Lines are drawn
// with draft lines on (Canvas::SetDraftLines); leaves them off and the pen 1 pixel wide.
void DrawStepFamily(Canvas& canvas, const GraphScales& scales, std::span<const CurveStore> steps,
                    const ShownCurves& show, const TraceColors& colors, const ShownExtras& extras = {},
                    GraphGeometry geometry = {});

// The cursor's lines for the family at sweep point `index`: for every shown curve in
// slot order, then every shown extra curve that holds values, one line per step,
// "<label>: <amplitude> <unit>" ("Vbx 30 dm3: 88.12 dB"; amplitude in physical units,
// FormatSignificant(v, 4)) in the step's colour. `labels` names the steps, one per
// step. An index outside 0..1000 gives no lines.
std::vector<ReadoutLine> StepFamilyReadout(std::span<const CurveStore> steps, std::span<const std::string> labels,
                                           int index, const ShownCurves& show, const TraceColors& colors,
                                           bool white_bkgd, const ShownExtras& extras = {});

}  // namespace korvanel
