#include "core/model/sweep.h"

#include "core/model/sweep_avx2.h"
#include "core/model/sweep_kernel.h"

namespace korvanel {

Sweeper::Sweeper(SweepKernel kernel)
    : avx2_(kernel == SweepKernel::Best && ProcessorRunsAvx2Kernel()) {}

void Sweeper::Sweep(const ParameterSet& p, const SweepSettings& s, CurveStore& out) {
    const Samples& freq = grid_.For(s.freq_low, s.decade_count);
    if (avx2_) {
        SweepPointsAvx2(p, s, freq, out);
    } else {
        sweep_kernel::SweepPoints(p, s, freq, out);
    }
}

void SweepCurves(const ParameterSet& p, const SweepSettings& settings, CurveStore& out) {
    Sweeper sweeper;
    sweeper.Sweep(p, settings, out);
}

}  // namespace korvanel
