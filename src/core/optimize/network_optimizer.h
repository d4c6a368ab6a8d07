#pragma once
#include <functional>
#include <string>

#include "core/optimize/band_deviation.h"
#include "core/optimize/e_series.h"
#include "core/optimize/optimize_request.h"
#include "core/optimize/optimize_target.h"

// The networks' component values that bring the chain's Spl closest to a
// target response, as exact values and as parts of a preferred series.
namespace korvanel {

// Minimises Σ(d − c)² (BandDeviation: c the fitted, the fixed or the held level) over the free values
// as logarithms within their bounds (request.bounds) and [start/100, start×100] with Eigen's
// Levenberg–Marquardt, from several starts (the current values, taken into the bounds, and a few
// spread ones), keeps the best; then for a series rounds each value to the nearest series value
// inside that range and runs a local search over neighbouring series values there (one component at
// a time, one step up or down, until no step improves). result.at_bound says which values a bound
// holds (SideOf). A held level (target.level_held) is the start design's fitted level, then fixed.
// Rlu1 only scales the level, which a free level absorbs, and only the product Rgy2·Cgy enters the
// model: Rlu1 unless the target's level is fixed, and Rgy2 when Cgy is free too, stay at their start
// in the solve (the series search still moves them). The deviations carry max_level when
// request.limits has a limit set (result.limited).
// `keep_going(progress)` with progress in [0, 1] is called before every sweep; when it returns false
// the run stops and returns false with error "cancelled" and an empty `out`. False with a one-line
// error also for a refused request (OptimizeProblem) or a non-finite result.
bool OptimizeNetworks(const OptimizeRequest& request, OptimizeResult& out, std::string& error,
                      const std::function<bool(double progress)>& keep_going = {});

}  // namespace korvanel
