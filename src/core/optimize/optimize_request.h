#pragma once
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/model/frequency_range.h"
#include "core/model/limits.h"
#include "core/model/parameter_set.h"
#include "core/optimize/e_series.h"
#include "core/optimize/optimize_target.h"
#include "core/optimize/part_bounds.h"

// What an optimisation of the networks' values is asked to do, and what it gives.
namespace korvanel {

struct Deviation {
    double max_dev = 0.0, rms_dev = 0.0;  // dB
    // dB: the level the deviations are taken from: the mean of Spl − target over the band, or the
    // target's fixed level.
    double level = 0.0;
    // dB: level + 20·log10 of the smallest headroom ratio in the band, the target's passband level when
    // the input is raised to the first limit; NaN without a limit.
    double max_level = NAN;
};

struct OptimizeRequest {
    ParameterSet design;        // the current values (derived elements as the form keeps them)
    SweepSettings settings;     // range; use_compensator / use_low_up: the networks in the chain
    OptimizeTarget target;
    double band_low = 0.0, band_high = 0.0;  // Hz
    std::vector<InputField> free;            // components of the networks in the chain
    ESeries series = ESeries::E24;
    PartBounds bounds;                       // every value the optimiser gives stays within them
    Limits limits;                           // the design's; none set: no max_level
};

struct OptimizeResult {
    std::vector<std::pair<InputField, double>> exact;    // SI, in `free` order
    std::vector<std::pair<InputField, double>> rounded;  // SI; equal to exact for ESeries::Exact
    Deviation start, exact_dev, result;                  // result: of the rounded design
    ParameterSet design;                                 // the rounded design, Lgy refreshed
    bool limited = false;                                // a limit was set: the max_level values hold
    std::vector<BoundSide> at_bound;                     // of each rounded value, in `free` order
};

// The components of the networks switched into the chain by `settings`
// (compensator first, then Low-Up), in field order: the default free list.
std::vector<InputField> NetworkComponents(const SweepSettings& settings);

// "" when the request can run, else a one-line message: no network in the chain; a free name that is
// not a component of a network in the chain; no free component; a band that is empty, not finite, or
// outside the sweep range; a target without positive finite fc and Q; a file target that does not
// cover the band; a fixed level that is not finite; bounds that BoundsProblem refuses. Also refused:
// a component listed twice, and a free component whose current value is not positive and finite (the
// search scales it; one outside the bounds starts from the nearest bound).
std::string OptimizeProblem(const OptimizeRequest& r);

// The lowest and highest frequency of the sweep range of `settings`.
double SweepLow(const SweepSettings& settings);
double SweepHigh(const SweepSettings& settings);

}  // namespace korvanel
