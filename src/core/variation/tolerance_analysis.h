#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "core/model/curve_store.h"
#include "core/model/extra_curves.h"
#include "core/model/frequency_range.h"
#include "core/model/limits.h"
#include "core/model/parameter_set.h"
#include "core/variation/task_runner.h"
#include "core/variation/tolerance_sampling.h"
#include "core/variation/tolerance_table.h"

// A design's curves over the spread of its parts: N sampled designs swept,
// per point the nominal and the spread over the samples; the share of
// samples whose Spl stays within a window around the nominal; and which
// values move the Spl most.
namespace korvanel {

inline constexpr std::size_t kMaxToleranceSamples = 100000;
// What a run keeps of the samples' curves at a time, in bytes; beyond it the
// samples come in chunks and are swept twice, once to count where each
// percentile lies and once to keep the values around it.
inline constexpr std::size_t kToleranceMemoryBudget = std::size_t{256} << 20;

struct ToleranceRequest {
    ParameterSet design;
    SweepSettings settings;
    ToleranceTable table;
    ToleranceDistribution distribution = ToleranceDistribution::Uniform;
    std::size_t samples = 1000;
    std::uint64_t seed = kDefaultToleranceSeed;
    std::vector<Curve> curves;  // the curves whose spread is kept
    // The extra curves whose spread is kept, computed against `limits` (Max
    // SPL and Max Input need one set; the parts' tolerances leave them alone).
    std::vector<ExtraCurve> extras;
    Limits limits{};
    // The yield's window (dB, 0: no yield) and band (Hz).
    double yield_db = 0.0;
    double band_low = 0.0;
    double band_high = 0.0;
    std::size_t memory_budget = kToleranceMemoryBudget;
};

// The spread of one quantity at every point. For phases, the nominal plus the
// spread of each sample's difference to the nominal, taken in (-180, 180], so
// a wrap of the phase is no spread. A point where a sample has no value (NaN:
// the design passes no sound there) has no spread: NaN in all but the nominal.
struct CurveSpread {
    Samples nominal{}, p5{}, p50{}, p95{}, min{}, max{};
};

struct CurveSpreads {
    Curve curve;
    CurveSpread amplitude;
    CurveSpread phase;
};

struct ExtraSpread {
    ExtraCurve curve;
    CurveSpread amplitude;  // in graph units, as the extra curve itself
};

struct YieldResult {
    std::size_t passed = 0;
    std::size_t samples = 0;
    double yield = 0.0, low = 0.0, high = 0.0;  // share and its 95 % Wilson interval
};

struct ToleranceResult {
    Samples freq{};
    std::vector<CurveSpreads> spreads;  // in the request's order
    std::vector<ExtraSpread> extra_spreads;  // likewise
    YieldResult yield;
    SweepSettings settings{};  // the range and switches every sample was swept with
};

// The spread of `c` or `x` in `result`, or nullptr when it was not kept.
const CurveSpreads* FindSpread(const ToleranceResult& result, Curve c);
const ExtraSpread* FindSpread(const ToleranceResult& result, ExtraCurve x);

// The p-quantile (0..1) of `values`, linear between order statistics (an
// infinite one beside a finite one gives the infinity); reorders them.
double Percentile(std::vector<double>& values, double p);
// The 95 % Wilson score interval of `passed` out of `n`.
YieldResult WilsonYield(std::size_t passed, std::size_t n);

// Runs the samples on `runner`. Fills `out` only when complete; false when
// cancelled, with `out` untouched.
bool RunTolerance(const ToleranceRequest& request, TaskRunner& runner, ToleranceResult& out,
                  const std::function<void(std::size_t, std::size_t)>& progress = {},
                  const std::function<bool()>& cancel = {});

struct Sensitivity {
    InputField value;
    double db_per_percent;  // the Spl's largest change over the band, signed
    double freq;            // where it happens
};

// For every value in use with a tolerance, the Spl's largest change over the
// band for +1 % of it, largest first.
std::vector<Sensitivity> RankSensitivities(const ToleranceRequest& request, TaskRunner& runner);

}  // namespace korvanel
