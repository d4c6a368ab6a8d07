#pragma once
#include <span>
#include <vector>

#include "core/graph/canvas.h"
#include "core/graph/graph_geometry.h"
#include "core/graph/graph_scales.h"
#include "core/graph/readout_notes.h"
#include "core/graph/trace_colors.h"
#include "core/model/curve_store.h"
#include "core/model/extra_curves.h"

// The spread of the curves over the parts' tolerances: for every shown curve
// the band from the 5th to the 95th percentile shaded in the curve's colour,
// translucent so the grid and the traces beneath stay readable on either
// background, the extremes as thin lines in that colour and the nominal over
// them. Drawn under the live curves, which are the nominal where the design
// has not changed since.
namespace korvanel {

// One quantity's spread, point by point (kSweepPoints values each). A phase
// is the nominal (wrapped as the sweep wraps it) plus the spread of the
// differences to it, so it wraps where the nominal does.
struct SpreadSamples {
    std::span<const double> nominal, p5, p95, min, max;
};

struct CurveSpreadView {
    Curve curve;
    SpreadSamples amplitude, phase;
};

struct ExtraSpreadView {
    ExtraCurve curve;
    SpreadSamples amplitude;
};

struct ToleranceBands {
    std::span<const CurveSpreadView> curves;
    std::span<const ExtraSpreadView> extras;
};

// The shade's opacity over each background: enough to see the band, little
// enough that a grid line or a trace under it keeps most of its contrast.
inline constexpr double kBandOpacityBlack = 0.30;
inline constexpr double kBandOpacityWhite = 0.22;
// How far min and max are moved from the curve's colour toward the background.
inline constexpr double kExtremeDimming = 0.35;

// The curves of `bands` that are shown (`show`, `extras`; an extra curve in
// its own colour, ExtraCurveColor): every band shaded first, a piece at a
// time (a NaN, or in a phase a wrap of the nominal, of p5 or of p95 by more
// than 180°, ends a piece); then min and max, 1 pixel wide, moved kExtremeDimming of the way
// toward the background, amplitude solid and phase dashed as
// the live traces are drawn (DispAmplitudeTrace, DispPhaseTrace); then the
// nominals the same way, an extra curve's 2 pixels wide; all on the plot of
// `geometry`. Leaves the pen solid and 1 pixel wide.
void DrawToleranceBands(Canvas& canvas, const GraphScales& scales, const ToleranceBands& bands,
                        const ShownCurves& show, const TraceColors& colors, const ShownExtras& extras = {},
                        GraphGeometry geometry = {});

// What the spread adds to the cursor's readout at sweep point `index`: for every shown curve and
// shown extra curve of `bands`, its band from the 5th to the 95th percentile,
//   "p5–p95 87.9 … 88.31 dB, 44.1 … 46.3°"   (a curve: amplitude, then phase)
//   "p5–p95 103.9 … 104.4 dB"                (an extra curve)
// with amplitudes in physical units and numbers as the readout writes them
// (FormatSignificant(v, 4)). An index outside 0..1000 gives no notes.
ReadoutNotes ToleranceNotes(const ToleranceBands& bands, int index, const ShownCurves& show,
                            const ShownExtras& extras = {});

}  // namespace korvanel
