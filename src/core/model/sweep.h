#pragma once
#include "core/model/curve_store.h"
#include "core/model/frequency_grid.h"
#include "core/model/frequency_range.h"
#include "core/model/parameter_set.h"

namespace korvanel {

// The code that computes the points. All kernels give the same bits.
enum class SweepKernel {
    Best,      // the widest one this processor runs
    Avx512,    // AVX-512 F, eight points at a time (see sweep_wide_kernels.h)
    Avx2,      // AVX2
    Portable,  // SSE2, which every x86-64 processor has
};

// Sweeps 1001 log-spaced frequencies from settings.freq_low over
// settings.decade_count decades and overwrites all 24 arrays of `out`. Reads
// the stored Lgy as it is; the caller refreshes it first. Allocates nothing.
//
// A Sweeper keeps the frequency grid of the last range, so a caller that
// sweeps again and again (after every change of a parameter or switch) keeps
// one and saves recomputing the grid.
class Sweeper {
public:
    // The kernel is chosen here, once: asking the processor costs little,
    // but a sweep is short. A kernel the processor lacks gives way to the
    // next narrower one.
    explicit Sweeper(SweepKernel kernel = SweepKernel::Best);
    void Sweep(const ParameterSet& p, const SweepSettings& settings, CurveStore& out);
    // The frequencies of the last sweep's points.
    const Samples& Frequencies() const { return grid_.Current(); }
    // The kernel the sweeps run: never Best.
    SweepKernel Kernel() const { return kernel_; }

private:
    FrequencyGrid grid_;
    SweepKernel kernel_;
};

// The same with a grid of its own, for one-off sweeps.
void SweepCurves(const ParameterSet& p, const SweepSettings& settings, CurveStore& out);

}  // namespace korvanel
