#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "core/model/curve_store.h"
#include "core/model/sweep.h"
#include "core/optimize/optimize_request.h"

// How far a design's Spl lies from the target inside the band, up to a level
// that the free gain of the chain takes up, or from the target at a fixed level.
namespace korvanel {

// d(f) = Spl(f) − T(f) at the sweep points inside the band (inclusive), c = mean d, or the target's
// fixed level: max |d − c|, sqrt(mean (d − c)²), level c; with a limit set, max_level = c + the
// smallest 20·log10 k (HeadroomAt) at those points.
Deviation DeviationOf(const ParameterSet& design, const SweepSettings& settings, const OptimizeTarget& target,
                      double band_low, double band_high, const Limits& limits = {});

// The same for design after design: keeps its sweep, its curves and the
// target's levels at the band's points, and allocates nothing per design.
class BandDeviation {
public:
    // `kernel` as for Sweeper; a caller with a single design to sweep passes
    // OneOffSweepKernel().
    BandDeviation(const SweepSettings& settings, const OptimizeTarget& target, double band_low, double band_high,
                  const Limits& limits = {}, SweepKernel kernel = SweepKernel::Best);

    std::size_t PointCount() const { return index_.size(); }
    // The residuals d − c at the band's points into `out` (PointCount() of them).
    void Residuals(const ParameterSet& design, double* out);
    Deviation Of(const ParameterSet& design);
    // Σ(d − c)², the sum the optimisation minimises.
    double SumOfSquares(const ParameterSet& design);

private:
    // Sweeps the design, fills `out` with the residuals and returns c.
    double Fill(const ParameterSet& design, double* out);
    // The smallest headroom ratio at the band's points of the last sweep.
    double SmallestRatio(const ParameterSet& design) const;

    SweepSettings settings_;
    Limits limits_;
    bool level_fixed_ = false;
    double level_ = 0.0;
    Sweeper sweeper_;
    std::unique_ptr<CurveStore> curves_ = std::make_unique<CurveStore>();
    std::vector<std::size_t> index_;  // the sweep points inside the band with a target level
    std::vector<double> target_;      // the target's level at each
    std::vector<double> residual_;
};

}  // namespace korvanel
