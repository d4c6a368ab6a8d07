#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "core/model/curve_store.h"
#include "core/model/sweep.h"
#include "core/optimize/optimize_request.h"

// How far a design's Spl lies from the target inside the band, up to a level
// that the free gain of the chain takes up.
namespace korvanel {

// d(f) = Spl(f) − T(f) at the sweep points inside the band (inclusive), c = mean d:
// max |d − c| and sqrt(mean (d − c)²).
Deviation DeviationOf(const ParameterSet& design, const SweepSettings& settings, const OptimizeTarget& target,
                      double band_low, double band_high);

// The same for design after design: keeps its sweep, its curves and the
// target's levels at the band's points, and allocates nothing per design.
class BandDeviation {
public:
    BandDeviation(const SweepSettings& settings, const OptimizeTarget& target, double band_low, double band_high);

    std::size_t PointCount() const { return index_.size(); }
    // The residuals d − c at the band's points into `out` (PointCount() of them).
    void Residuals(const ParameterSet& design, double* out);
    Deviation Of(const ParameterSet& design);
    // Σ(d − c)², the sum the optimisation minimises.
    double SumOfSquares(const ParameterSet& design);

private:
    SweepSettings settings_;
    Sweeper sweeper_;
    std::unique_ptr<CurveStore> curves_ = std::make_unique<CurveStore>();
    std::vector<std::size_t> index_;  // the sweep points inside the band with a target level
    std::vector<double> target_;      // the target's level at each
    std::vector<double> residual_;
};

}  // namespace korvanel
