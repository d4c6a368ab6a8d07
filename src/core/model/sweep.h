#pragma once
#include "core/model/curve_store.h"
#include "core/model/frequency_grid.h"
#include "core/model/frequency_range.h"
#include "core/model/parameter_set.h"

namespace korvanel {

// The code that computes the points. Both kernels give the same bits.
enum class SweepKernel {
    Best,      // AVX2 where the processor has it, else Portable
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
    // but a sweep is short.
    explicit Sweeper(SweepKernel kernel = SweepKernel::Best);
    void Sweep(const ParameterSet& p, const SweepSettings& settings, CurveStore& out);
    // The frequencies of the last sweep's points.
    const Samples& Frequencies() const { return grid_.Current(); }
    // Whether the sweeps run the AVX2 kernel.
    bool UsesAvx2() const { return avx2_; }

private:
    FrequencyGrid grid_;
    bool avx2_;
};

// The same with a grid of its own, for one-off sweeps.
void SweepCurves(const ParameterSet& p, const SweepSettings& settings, CurveStore& out);

}  // namespace korvanel
