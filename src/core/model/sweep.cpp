#include "core/model/sweep.h"

#include "core/model/sweep_kernel.h"
#include "core/model/sweep_wide_kernels.h"

namespace korvanel {

namespace {

SweepKernel Available(SweepKernel wanted) {
    if ((wanted == SweepKernel::Best || wanted == SweepKernel::Avx512) && ProcessorRunsAvx512Kernel()) {
        return SweepKernel::Avx512;
    }
    if (wanted != SweepKernel::Portable && ProcessorRunsAvx2Kernel()) return SweepKernel::Avx2;
    return SweepKernel::Portable;
}

}  // namespace

Sweeper::Sweeper(SweepKernel kernel) : kernel_(Available(kernel)) {}

void Sweeper::Sweep(const ParameterSet& p, const SweepSettings& s, CurveStore& out) {
    const Samples& freq = grid_.For(s.freq_low, s.decade_count);
    switch (kernel_) {
        case SweepKernel::Avx512: SweepPointsAvx512(p, s, freq, out); break;
        case SweepKernel::Avx2: SweepPointsAvx2(p, s, freq, out); break;
        default: sweep_kernel::SweepPoints(p, s, freq, out); break;
    }
}

void SweepCurves(const ParameterSet& p, const SweepSettings& settings, CurveStore& out) {
    Sweeper sweeper;
    sweeper.Sweep(p, settings, out);
}

}  // namespace korvanel
