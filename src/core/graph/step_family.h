#pragma once
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "core/graph/canvas.h"
#include "core/graph/graph_geometry.h"
#include "core/graph/graph_scales.h"
#include "core/graph/readout_notes.h"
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

// What the family adds to the cursor's readout at sweep point `index`: for every shown curve and
// every shown extra curve that the steps hold values for, the range over the steps,
// "steps <min> … <max> <unit>" ("steps 84.12 … 88.31 dB"; amplitude in physical units,
// FormatSignificant(v, 4)); steps without a value there (NaN) are left out, and a curve none of
// them has a value for gets no note. An index outside 0..1000, or no steps, gives no notes.
ReadoutNotes StepFamilyNotes(std::span<const CurveStore> steps, int index, const ShownCurves& show,
                             const ShownExtras& extras = {});

}  // namespace korvanel
