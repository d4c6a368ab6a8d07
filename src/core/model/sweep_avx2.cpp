#include "core/model/sweep_wide_kernels.h"

// Everything the kernel includes that is not its own comes first, built for
// the baseline instruction set like the rest of the program; only the kernel
// below is built for AVX2 (by a target attribute on its functions, not by a
// flag for the file, which would also change the inline functions of the
// standard library compiled here). Its functions live in the inline
// namespace avx2 (wide.h), so none is ever merged with its SSE2 twin.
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
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

#define KORVANEL_VECTOR_AVX2
#include "core/model/sweep_kernel.h"

namespace korvanel {

void SweepPointsAvx2(const ParameterSet& p, const SweepSettings& s, const Samples& freq, CurveStore& out) {
    avx2::sweep_kernel::SweepPoints(p, s, freq, out);
}

}  // namespace korvanel

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

namespace korvanel {

bool ProcessorRunsAvx2Kernel() { return __builtin_cpu_supports("avx2"); }

}  // namespace korvanel

#else  // no AVX2 on this architecture

namespace korvanel {

bool ProcessorRunsAvx2Kernel() { return false; }
void SweepPointsAvx2(const ParameterSet&, const SweepSettings&, const Samples&, CurveStore&) {}

}  // namespace korvanel

#endif
