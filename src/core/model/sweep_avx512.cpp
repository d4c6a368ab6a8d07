#include "core/model/sweep_wide_kernels.h"

// The sweep kernel built for AVX-512 F with eight points a step
// (wide_avx512.h), the way sweep_avx2.cpp builds it for AVX2 (see there), in
// the inline namespace avx512.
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
#pragma clang attribute push(__attribute__((target("avx2,avx512f"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,avx512f")
#endif

// GCC 12 takes the deliberately undefined pass-through operands of its
// AVX-512 intrinsics (_mm512_undefined_pd) for uninitialised values once they
// are inlined here.
#if !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#define KORVANEL_VECTOR_AVX512
#include "core/model/sweep_kernel.h"

namespace korvanel {

void SweepPointsAvx512(const ParameterSet& p, const SweepSettings& s, const Samples& freq, CurveStore& out) {
    avx512::sweep_kernel::SweepPoints(p, s, freq, out);
}

}  // namespace korvanel

#if !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

namespace korvanel {

bool ProcessorRunsAvx512Kernel() {
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("avx512f");
}

}  // namespace korvanel

#else  // no AVX-512 on this architecture

namespace korvanel {

bool ProcessorRunsAvx512Kernel() { return false; }
void SweepPointsAvx512(const ParameterSet&, const SweepSettings&, const Samples&, CurveStore&) {}

}  // namespace korvanel

#endif
