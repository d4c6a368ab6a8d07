#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "core/graph/canvas.h"
#include "core/graph/graph_geometry.h"
#include "core/graph/graph_scales.h"
#include "core/graph/trace_colors.h"
#include "core/model/curve_store.h"
#include "core/model/frequency_range.h"

// A design held for comparison (A/B): its curves stay on the graph, drawn
// faintly under the live curves, while the designer changes the live one.
// It keeps its own frequencies, so it still lands at the right place when the
// sweep range is changed afterwards.
namespace korvanel {

// A copy of the curves of one design, drawn under the live curves until cleared.
struct ReferenceCurves {
    CurveStore curves;
    Samples freq{};          // the frequency of each sweep point
    SweepSettings settings;  // range and switches the curves were computed with
    std::string name;        // the design's name, as the window title shows it
};

// Copies the curves and computes the frequencies of the settings' range.
std::unique_ptr<ReferenceCurves> HoldReference(const CurveStore& curves, const SweepSettings& settings,
                                               std::string name);

// Half-way from c toward the background, per channel, rounding halves up: red (255,0,0) on black
// gives (128,0,0); on white (255,128,128).
Color BlendTowardBackground(Color c, bool white_bkgd);

// The reference's shown curves, each in its slot colour blended half-way, amplitude solid and phase
// dashed (dash pattern as DispPhaseTrace: toggled every tenth sample, by the reference's own index),
// each point at ITS OWN frequency on the current axis x = PlotLeft() + PlotWidth()*log10(f/freq_low)/decades
// of `geometry` (rounded as the traces round), with the current scales; points outside freq_low..freq_low*10^decades
// lift the pen (the next inside point starts a new piece), as do NaN samples and, in a phase, a wrap
// between two samples (PhaseWraps, as the live phase); values clamp to the plot edges as in
// trace_drawing.cpp. The background is the one `scales` holds.
// The shown extra curves the reference holds values for follow, solid, 2 pixels wide, in their own
// colours (ExtraCurveColor, Max SPL in its own colour throughout) blended the same way.
void DrawReference(Canvas& canvas, const GraphScales& scales, const ReferenceCurves& ref, std::int32_t freq_low,
                   std::int32_t decades, const ShownCurves& show, const TraceColors& colors,
                   const ShownExtras& extras = {}, GraphGeometry geometry = {});

// The reference's amplitude (graph units, not physical) and phase of `c` at frequency f, linear in
// log f between its neighbouring points, the phase the short way round the circle (PhaseAt in
// core/graph/frequency_axis.h: between 179 and -179 degrees it reads 180, not 0); false outside its
// frequency range or when f is not finite. At one of its own frequencies the sample itself comes back,
// infinities included; NaN stays NaN.
bool ReferenceAt(const ReferenceCurves& ref, Curve c, double f, double& amplitude, double& phase);

// The same for an extra curve's value (graph units), and the binding limit of the nearer point;
// false also when the reference holds no values for `c`.
bool ReferenceExtraAt(const ReferenceCurves& ref, ExtraCurve c, double f, double& value, std::uint8_t& binding);

}  // namespace korvanel
