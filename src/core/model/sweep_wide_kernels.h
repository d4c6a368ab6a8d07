#pragma once
#include "core/model/curve_store.h"
#include "core/model/frequency_range.h"
#include "core/model/parameter_set.h"

// The sweep kernel (sweep_kernel.h) built for wider instruction sets than the
// baseline, for processors that have them; each with a check whether this
// processor does (false too where the build has no such kernel).
//   AVX2: four points a step in one 256-bit register (sweep_avx2.cpp).
//   AVX-512 F: eight points a step in one 512-bit register (sweep_avx512.cpp).
// All give the bits of the portable kernel: no fused multiply-add, and
// each lane rounds as its scalar operation does.
namespace korvanel {

bool ProcessorRunsAvx2Kernel();
void SweepPointsAvx2(const ParameterSet& p, const SweepSettings& s, const Samples& freq, CurveStore& out);

bool ProcessorRunsAvx512Kernel();
void SweepPointsAvx512(const ParameterSet& p, const SweepSettings& s, const Samples& freq, CurveStore& out);

}  // namespace korvanel
