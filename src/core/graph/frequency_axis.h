#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/graph/graph_geometry.h"

// Points drawn at their own frequencies rather than at sweep points: a held
// reference design and measurements. Both place their points on the current
// axis the same way, lift the pen where a point is off the axis, and clamp
// values to the plot edges as the traces do.
namespace korvanel {

// Where frequency f sits on the axis of freq_low .. freq_low*10^decades, in sweep steps (0 .. 1000
// inside it). Positions within a hair of a whole step are that step, so points at the sweep's own
// frequencies land exactly on the live traces' columns.
double AxisStep(double f, std::int32_t freq_low, std::int32_t decades);

// The pixel of a point at axis step `step` whose value is drawn against a scale of `shift` and `span`
// (as GraphScales gives them). False, for a pen lift, when the step lies outside the axis (NaN
// included) or the scaled value is NaN; values beyond the scale, infinities too, run along the plot
// edge. x is rounded as the traces round theirs, on the plot of `geometry`.
bool AxisPixel(double step, double value, std::int32_t shift, std::int32_t span, int& x, int& y,
               GraphGeometry geometry = {});

// Where f lies among increasing frequencies `freq`, for reading values there linear in log f: `lo`
// is the last point at or below f and `t` the weight of the point after it (0 at a point of its own).
// False outside freq.front() .. freq.back(), for a non-finite f and for no frequencies.
struct LogPosition {
    std::size_t lo = 0;
    double t = 0.0;
};
bool FindLogPosition(std::span<const double> freq, double f, LogPosition& at);

// The value of `values` (one per frequency) at a found position. At a point of its own the sample
// itself, infinities included; next to an infinite sample the infinity.
double ValueAt(std::span<const double> values, const LogPosition& at);

// A phase in degrees of `phases` at a found position: as ValueAt, but the way round the circle
// from one sample to the next is their difference taken modulo 360 into (-180, 180], so that
// between 179 and -179 it reads 180, not 0. Where that is not the difference itself (the
// samples lie across the +-180 wrap, or exactly -180 apart) the result is brought into
// (-180, 180]; elsewhere it is ValueAt's, so phases kept unwrapped beyond +-180 read as they are.
// At a point of its own the sample itself; next to a non-finite sample ValueAt's result.
double PhaseAt(std::span<const double> phases, const LogPosition& at);

}  // namespace korvanel
