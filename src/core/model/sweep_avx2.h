#pragma once
#include "core/model/curve_store.h"
#include "core/model/frequency_range.h"
#include "core/model/parameter_set.h"

namespace korvanel {

// The sweep kernel (sweep_kernel.h) built for AVX2, for a processor that has
// it: whether this one does (and this build has the kernel), and the kernel.
bool ProcessorRunsAvx2Kernel();
void SweepPointsAvx2(const ParameterSet& p, const SweepSettings& s, const Samples& freq, CurveStore& out);

}  // namespace korvanel
