#pragma once
#include "core/model/curve_store.h"
#include "core/model/frequency_grid.h"
#include "core/model/frequency_range.h"
#include "core/model/parameter_set.h"

namespace korvanel {

// Sweeps 1001 log-spaced frequencies from settings.freq_low over
// settings.decade_count decades and overwrites all 24 arrays of `out`. Reads
// the stored Lgy as it is; the caller refreshes it first. Allocates nothing.
//
// A Sweeper keeps the frequency grid of the last range, so a caller that
// sweeps again and again (after every change of a parameter or switch) keeps
// one and saves recomputing the grid.
class Sweeper {
public:
    void Sweep(const ParameterSet& p, const SweepSettings& settings, CurveStore& out);
    // The frequencies of the last sweep's points.
    const Samples& Frequencies() const { return grid_.Current(); }

private:
    FrequencyGrid grid_;
};

// The same with a grid of its own, for one-off sweeps.
void SweepCurves(const ParameterSet& p, const SweepSettings& settings, CurveStore& out);

}  // namespace korvanel
