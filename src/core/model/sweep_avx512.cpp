#include "core/model/sweep_wide_kernels.h"

// The AVX2 kernel of sweep_avx2.cpp built for AVX-512 (F and VL), the way
// that file builds it for AVX2 (see there), in the inline namespace avx512.
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/model/atan_table.h"
#include "core/model/complex.h"
#include "core/model/math_helpers.h"

#if defined(__x86_64__)
#include <immintrin.h>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,avx512f,avx512vl"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,avx512f,avx512vl")
#endif

#define KORVANEL_VECTOR_AVX2
#define KORVANEL_VECTOR_AVX512
#include "core/model/sweep_kernel.h"

namespace korvanel {

void SweepPointsAvx512(const ParameterSet& p, const SweepSettings& s, const Samples& freq, CurveStore& out) {
    avx512::sweep_kernel::SweepPoints(p, s, freq, out);
}

}  // namespace korvanel

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

namespace korvanel {

bool ProcessorRunsAvx512Kernel() {
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl");
}

}  // namespace korvanel

#else  // no AVX-512 on this architecture

namespace korvanel {

bool ProcessorRunsAvx512Kernel() { return false; }
void SweepPointsAvx512(const ParameterSet&, const SweepSettings&, const Samples&, CurveStore&) {}

}  // namespace korvanel

#endif
