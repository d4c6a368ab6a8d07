/*
 * Measures how a design's Spl curve departs from a target within a frequency band. The constructor
 * picks the usable sweep points once; after that each design is swept, the target subtracted and
 * the common level taken out by Fill, on which the other measures build. The curves of the last
 * sweep and a residual buffer are reused from call to call, so a result that reads them belongs to
 * the design swept last.
 */
#include "core/optimize/band_deviation.h"

#include <algorithm>
#include <cmath>

#include "core/headroom/headroom_curves.h"
#include "core/model/frequency_grid.h"

namespace korvanel {

BandDeviation::BandDeviation(const SweepSettings& settings, const OptimizeTarget& target, double band_low,
                             double band_high, const Limits& limits, SweepKernel kernel)
    : settings_(settings), limits_(limits), level_fixed_(target.level_fixed), level_(target.level), sweeper_(kernel) {
    for (std::size_t i = 0; i < kSweepPoints; ++i) {
        const double f = SweepFrequency(settings.freq_low, settings.decade_count, static_cast<int>(i));
        // Written as a negation so that a NaN frequency or band edge leaves the point out.
        if (!(f >= band_low && f <= band_high)) continue;
        const double level = TargetLevel(target, f);
        // A point where the target has no finite level is dropped, as it would spoil the mean and
        // every sum. index_ and target_ grow together and stay parallel.
        if (!std::isfinite(level)) continue;
        index_.push_back(i);
        target_.push_back(level);
    }
    residual_.resize(index_.size());
}

// Differences of 1 and 3 dB have the mean 2 and leave residuals of -1 and +1; with the level fixed
// at 0 they stay 1 and 3. `out` needs room for PointCount() values.
double BandDeviation::Fill(const ParameterSet& design, double* out) {
    sweeper_.Sweep(design, settings_, *curves_);
    const Samples& spl = curves_->Amp(Curve::Spl);
    double sum = 0.0;
    for (std::size_t k = 0; k < index_.size(); ++k) {
        out[k] = spl[index_[k]] - target_[k];
        sum += out[k];
    }
    // A fixed level stays in the residuals: the solve has to reach it, not
    // only the target's shape.
    const double c = level_fixed_ ? level_ : sum / static_cast<double>(index_.size());
    for (std::size_t k = 0; k < index_.size(); ++k) out[k] -= c;
    return c;
}

void BandDeviation::Residuals(const ParameterSet& design, double* out) { Fill(design, out); }

// Reads curves_ without sweeping, so Fill must have run for this same design just before.
double BandDeviation::SmallestRatio(const ParameterSet& design) const {
    double smallest = INFINITY;
    for (std::size_t i : index_) {
        const double k = HeadroomAt(*curves_, design, settings_, limits_, i).k;
        if (std::isnan(k) || k < smallest) smallest = k;  // a NaN stays
    }
    return smallest;
}

Deviation BandDeviation::Of(const ParameterSet& design) {
    // Without points the mean would be 0/0, so the result is NaN throughout and no sweep is spent.
    if (index_.empty()) return {NAN, NAN, NAN, NAN};
    Deviation d;
    d.level = Fill(design, residual_.data());
    double max = 0.0, squares = 0.0;
    for (double r : residual_) {
        max = std::max(max, std::fabs(r));
        squares += r * r;
        // std::max keeps its first argument when the second is NaN, so a NaN residual would pass
        // unnoticed. Once max is NaN, the same rule preserves it through the remaining points.
        if (!std::isfinite(r)) max = NAN;
    }
    d.max_dev = max;
    d.rms_dev = std::sqrt(squares / static_cast<double>(residual_.size()));
    // Has to follow Fill, whose sweep SmallestRatio reads. A smallest ratio of 2 puts max_level
    // about 6.02 dB above the level. With no limit set, max_level keeps its default.
    if (limits_.AnySet()) d.max_level = d.level + 20.0 * std::log10(SmallestRatio(design));
    return d;
}

// Leaves out the headroom and the maximum that Of computes, and overwrites the same residual
// buffer.
double BandDeviation::SumOfSquares(const ParameterSet& design) {
    if (index_.empty()) return NAN;
    Residuals(design, residual_.data());
    double squares = 0.0;
    for (double r : residual_) squares += r * r;
    return squares;
}

Deviation DeviationOf(const ParameterSet& design, const SweepSettings& settings, const OptimizeTarget& target,
                      double band_low, double band_high, const Limits& limits) {
    BandDeviation band(settings, target, band_low, band_high, limits, OneOffSweepKernel());
    return band.Of(design);
}

}  // namespace korvanel
