#pragma once
#include "core/model/curve_store.h"
#include "core/model/frequency_grid.h"
#include "core/model/frequency_range.h"
#include "core/model/parameter_set.h"
#include "core/model/sweep_kernel_choice.h"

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
    // Best: KORVANEL_SWEEP_KERNEL's kernel, else the fastest, timed at the
    // first sweep (SweepKernelChoice::ForThisProcess). Any other kernel is
    // taken as given; one the processor lacks gives way to the next narrower.
    explicit Sweeper(SweepKernel kernel = SweepKernel::Best);
    explicit Sweeper(SweepKernelChoice choice);
    void Sweep(const ParameterSet& p, const SweepSettings& settings, CurveStore& out);
    // The frequencies of the last sweep's points.
    const Samples& Frequencies() const { return grid_.Current(); }
    // The kernel the sweeps run: Best until the first sweep has chosen it.
    // A Sweeper made for the same work on another thread takes it as given.
    SweepKernel Kernel() const { return choice_.Kernel(); }
    const SweepKernelChoice& Choice() const { return choice_; }

private:
    FrequencyGrid grid_;
    SweepKernelChoice choice_;
};

// The kernel for a single sweep, where timing the kernels would cost ten
// times the sweep: KORVANEL_SWEEP_KERNEL's, else the widest one this
// processor runs.
SweepKernel OneOffSweepKernel();

// The same with a grid of its own, for one-off sweeps.
void SweepCurves(const ParameterSet& p, const SweepSettings& settings, CurveStore& out);

}  // namespace korvanel
