#pragma once
#include <cstddef>
#include <cstdint>

#include "core/graph/canvas.h"
#include "core/graph/graph_geometry.h"
#include "core/graph/graph_scales.h"
#include "core/measure/measurement_file.h"

// Measured curves (.zma impedances, .frd responses) over the simulated ones,
// for comparing a design with the real driver or box. Each keeps its own
// frequencies, like a held reference design.
namespace korvanel {

inline constexpr std::size_t kMaxMeasurements = 4;

// Orange, a mid blue, violet and a dark teal-green: apart from the twelve default curve colours,
// from black and white and from each other, so a measurement never passes for a curve.
Color MeasurementColor(std::size_t index);  // index 0..3

// One measurement over the graph, 2 pixels wide, in `color`: its values on the amplitude scale as-is
// (an impedance in ohms as the Z curves are drawn, a response in dB as Spl is drawn), its phase,
// where known, dashed on the phase scale; each point at its own frequency on the current axis; points
// outside freq_low..freq_low*10^decades lift the pen; values clamp to the plot edges.
// The dashes follow the pixel columns, not the points (whose spacing is the file's): the phase shows
// in every other band of kMeasurementDash columns counted from the plot's left edge, starting with the
// second, as the live phase traces roughly do. Drawn on the plot of `geometry`. Leaves the pen 1 pixel
// wide and solid.
void DrawMeasurement(Canvas& canvas, const GraphScales& scales, const Measurement& m, std::int32_t freq_low,
                     std::int32_t decades, Color color, GraphGeometry geometry = {});
inline constexpr int kMeasurementDash = 10;

// The measurement's value and phase at f, linear in log f between its neighbouring points, the phase
// the short way round the circle (PhaseAt in core/graph/frequency_axis.h: between 179 and -179 degrees
// it reads 180, not 0); phase is NaN when the file has none; false outside its frequency range or for
// a non-finite f. At one of its own frequencies the sample itself comes back.
bool MeasurementAt(const Measurement& m, double f, double& value, double& phase);

}  // namespace korvanel
