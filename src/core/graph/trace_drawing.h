#pragma once
#include <cstdint>
#include <span>

#include "core/graph/canvas.h"
#include "core/graph/graph_geometry.h"
#include "core/graph/graph_scales.h"

// One sampled curve as a polyline over the grid: samples 0 .. last_index are
// spread evenly across the plot's width by index and scaled with the spans
// and shifts of the last grid drawing onto the plot's height, on the surface
// of `geometry`. Values beyond the scale run along the plot edge (infinities
// too); a NaN sample leaves a gap, and the next number starts a new piece.
// Nothing is drawn for last_index below 1; a trace shorter than
// last_index + 1 samples is drawn as far as it goes.
namespace korvanel {

// The pixel sample i of value `value` is drawn at against a scale of `span`
// shifted by `shift` (the grid's AmplitudeSpan and AmplitudeShift, or the
// phase's): false for a NaN, which leaves a gap.
bool TracePoint(std::int32_t shift, std::int32_t span, std::int32_t last_index, std::int64_t i, double value, int& x,
                int& y, GraphGeometry geometry = {});

// Solid, against the amplitude scale (left labels).
void DispAmplitudeTrace(Canvas& canvas, const GraphScales& scales, std::int32_t last_index, Color color,
                        std::span<const double> trace, GraphGeometry geometry = {});

// Dashed, against the phase scale (right labels): the pen toggles between
// clear and solid at every tenth sample, starting clear, so the segment that
// ends at sample i shows exactly when i / 10 is odd. Leaves the pen style as
// the last toggle set it. Where the phase wraps between two samples
// (PhaseWraps in core/graph/phase_wrap.h) the pen moves to the next one
// instead of drawing the jump.
void DispPhaseTrace(Canvas& canvas, const GraphScales& scales, std::int32_t last_index, Color color,
                    std::span<const double> trace, GraphGeometry geometry = {});

}  // namespace korvanel
