#include "core/variation/column_scan.h"

#include <immintrin.h>

#include <cstdint>
#include <cstring>

namespace korvanel {

namespace {

// Counting: a plain loop over the values with the M pairs unrolled inside,
// which the compiler widens to the vectors of the function it lands in.
template <std::size_t M>
[[gnu::always_inline]] inline void CountBody(const double* cell, std::size_t n, const double* lows,
                                             const double* highs, std::size_t* below, std::size_t* up_to) {
    double low[M], high[M];
    std::size_t b[M] = {}, u[M] = {};
    for (std::size_t c = 0; c < M; ++c) {
        low[c] = lows[c];
        high[c] = highs[c];
    }
    for (std::size_t i = 0; i < n; ++i) {
        const double v = cell[i];
        for (std::size_t c = 0; c < M; ++c) {
            b[c] += v < low[c] ? 1 : 0;
            u[c] += v <= high[c] ? 1 : 0;
        }
    }
    for (std::size_t c = 0; c < M; ++c) {
        below[c] = b[c];
        up_to[c] = u[c];
    }
}

// Folds the vector lanes' extremes (`lanes` of them in l and h) and the
// values from i on, which the vector steps left, into the result.
bool FinishExtremes(const double* l, const double* h, int lanes, const double* cell, std::size_t i, std::size_t n,
                    bool plain, double& lowest, double& highest) {
    lowest = l[0];
    highest = h[0];
    for (int k = 1; k < lanes; ++k) {
        lowest = l[k] < lowest ? l[k] : lowest;
        highest = h[k] > highest ? h[k] : highest;
    }
    for (; i < n; ++i) {
        const double v = cell[i];
        plain = plain && v != 0.0 && v == v;
        lowest = v < lowest ? v : lowest;
        highest = v > highest ? v : highest;
    }
    return plain;
}

// The extremes two values at a time: minpd and maxpd give what v < m ? v : m
// and v > m ? v : m give (the second operand where either is a NaN).
bool ExtremesSse2(const double* cell, std::size_t n, double& lowest, double& highest) {
    __m128d low = _mm_set1_pd(cell[0]), high = low, odd = _mm_setzero_pd();
    std::size_t i = 0;
    for (; i + 2 <= n; i += 2) {
        const __m128d v = _mm_loadu_pd(&cell[i]);
        odd = _mm_or_pd(odd, _mm_or_pd(_mm_cmpeq_pd(v, _mm_setzero_pd()), _mm_cmpunord_pd(v, v)));
        low = _mm_min_pd(v, low);
        high = _mm_max_pd(v, high);
    }
    double l[2], h[2];
    _mm_storeu_pd(l, low);
    _mm_storeu_pd(h, high);
    return FinishExtremes(l, h, 2, cell, i, n, _mm_movemask_pd(odd) == 0, lowest, highest);
}

void Count3Sse2(const double* cell, std::size_t n, const double* lows, const double* highs, std::size_t* below,
                std::size_t* up_to) {
    CountBody<3>(cell, n, lows, highs, below, up_to);
}
void Count6Sse2(const double* cell, std::size_t n, const double* lows, const double* highs, std::size_t* below,
                std::size_t* up_to) {
    CountBody<6>(cell, n, lows, highs, below, up_to);
}

#if defined(__x86_64__)

// The same four values at a time.
[[gnu::target("avx2")]] bool ExtremesAvx2(const double* cell, std::size_t n, double& lowest, double& highest) {
    __m256d low = _mm256_set1_pd(cell[0]), high = low, odd = _mm256_setzero_pd();
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m256d v = _mm256_loadu_pd(&cell[i]);
        odd = _mm256_or_pd(odd, _mm256_or_pd(_mm256_cmp_pd(v, _mm256_setzero_pd(), _CMP_EQ_OQ),
                                             _mm256_cmp_pd(v, v, _CMP_UNORD_Q)));
        low = _mm256_min_pd(v, low);
        high = _mm256_max_pd(v, high);
    }
    double l[4], h[4];
    _mm256_storeu_pd(l, low);
    _mm256_storeu_pd(h, high);
    return FinishExtremes(l, h, 4, cell, i, n, _mm256_movemask_pd(odd) == 0, lowest, highest);
}

[[gnu::target("avx2")]] void Count3Avx2(const double* cell, std::size_t n, const double* lows, const double* highs,
                                        std::size_t* below, std::size_t* up_to) {
    CountBody<3>(cell, n, lows, highs, below, up_to);
}
[[gnu::target("avx2")]] void Count6Avx2(const double* cell, std::size_t n, const double* lows, const double* highs,
                                        std::size_t* below, std::size_t* up_to) {
    CountBody<6>(cell, n, lows, highs, below, up_to);
}

// Eight at a time. GCC 12 takes the deliberately undefined pass-through
// operands of its AVX-512 intrinsics for uninitialised values once inlined.
#if !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
[[gnu::target("avx2,avx512f")]] bool ExtremesAvx512(const double* cell, std::size_t n, double& lowest,
                                                     double& highest) {
    __m512d low = _mm512_set1_pd(cell[0]), high = low;
    __mmask8 odd = 0;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m512d v = _mm512_loadu_pd(&cell[i]);
        odd |= _mm512_cmp_pd_mask(v, _mm512_setzero_pd(), _CMP_EQ_OQ) | _mm512_cmp_pd_mask(v, v, _CMP_UNORD_Q);
        low = _mm512_min_pd(v, low);
        high = _mm512_max_pd(v, high);
    }
    double l[8], h[8];
    _mm512_storeu_pd(l, low);
    _mm512_storeu_pd(h, high);
    return FinishExtremes(l, h, 8, cell, i, n, odd == 0, lowest, highest);
}

[[gnu::target("avx2,avx512f")]] void Count3Avx512(const double* cell, std::size_t n, const double* lows,
                                                   const double* highs, std::size_t* below, std::size_t* up_to) {
    CountBody<3>(cell, n, lows, highs, below, up_to);
}
[[gnu::target("avx2,avx512f")]] void Count6Avx512(const double* cell, std::size_t n, const double* lows,
                                                   const double* highs, std::size_t* below, std::size_t* up_to) {
    CountBody<6>(cell, n, lows, highs, below, up_to);
}
#if !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#endif

}  // namespace

ColumnScan BaselineColumnScan() { return {ExtremesSse2, Count3Sse2, Count6Sse2}; }

ColumnScan WidestColumnScan() {
#if defined(__x86_64__)
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("avx512f")) {
        return {ExtremesAvx512, Count3Avx512, Count6Avx512};
    }
    if (__builtin_cpu_supports("avx2")) return {ExtremesAvx2, Count3Avx2, Count6Avx2};
#endif
    return BaselineColumnScan();
}

}  // namespace korvanel
