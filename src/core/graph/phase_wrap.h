#pragma once
#include <cmath>

// Where a phase trace wraps: the sweep keeps its phases in (-180°, 180°], so
// a curve that turns past ±180° jumps by nearly a full turn between two
// neighbouring points. Drawn as it is, that jump is a line across the plot's
// whole height that no curve takes; the trace is split there instead.
namespace korvanel {

// More than half a turn between neighbours is a wrap: no sweep of this
// program turns that far in one step. Infinities and NaNs are not wraps
// (the drawing clamps or leaves a gap for them on its own).
inline constexpr double kPhaseWrapStep = 180.0;

inline bool PhaseWraps(double before, double after) {
    return std::isfinite(before) && std::isfinite(after) && std::fabs(after - before) > kPhaseWrapStep;
}

}  // namespace korvanel
