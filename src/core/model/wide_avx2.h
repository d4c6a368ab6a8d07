#pragma once
#include <cstdint>
#include <cstring>
#include <immintrin.h>

// Four doubles in one AVX2 register: the form of Wide (wide.h) for the
// sweep kernel of processors that have AVX2, chosen at run time. It offers
// what wide_sse2.h offers, with the same results bit for bit: each
// operation rounds per lane as its scalar form does, and nothing here fuses
// a multiply with an add. Included only where AVX2 code is allowed (see
// sweep_avx2.cpp).
#define KORVANEL_VECTOR_NAMESPACE avx2
namespace korvanel {
inline namespace KORVANEL_VECTOR_NAMESPACE {

inline constexpr int kLanes = 4;
inline constexpr int kAllLanes = (1 << kLanes) - 1;  // LaneBits with every lane set

typedef double WideV __attribute__((vector_size(32)));
// Per lane all ones (true) or all zeros (false), as the comparisons give it.
typedef long long WideMaskV __attribute__((vector_size(32)));

struct Wide {
    WideV v;
    double operator[](int i) const { return v[i]; }
};
struct WideMask {
    WideMaskV v;
};

inline constexpr Wide Splat(double x) { return {WideV{x, x, x, x}}; }
inline constexpr WideMask SplatMask(std::uint64_t bits) {
    const auto b = static_cast<long long>(bits);
    return {WideMaskV{b, b, b, b}};
}

[[gnu::always_inline]] inline Wide operator+(Wide a, Wide b) { return {a.v + b.v}; }
[[gnu::always_inline]] inline Wide operator-(Wide a, Wide b) { return {a.v - b.v}; }
[[gnu::always_inline]] inline Wide operator*(Wide a, Wide b) { return {a.v * b.v}; }
[[gnu::always_inline]] inline Wide operator/(Wide a, Wide b) { return {a.v / b.v}; }
[[gnu::always_inline]] inline Wide operator-(Wide a) { return {-a.v}; }
// A plain double stands for four equal lanes.
[[gnu::always_inline]] inline Wide operator+(double a, Wide b) { return Splat(a) + b; }
[[gnu::always_inline]] inline Wide operator*(double a, Wide b) { return Splat(a) * b; }
[[gnu::always_inline]] inline Wide operator/(double a, Wide b) { return Splat(a) / b; }
[[gnu::always_inline]] inline Wide operator*(Wide a, double b) { return a * Splat(b); }
[[gnu::always_inline]] inline Wide operator/(Wide a, double b) { return a / Splat(b); }

[[gnu::always_inline]] inline WideMask operator&(WideMask a, WideMask b) { return {a.v & b.v}; }
[[gnu::always_inline]] inline WideMask operator|(WideMask a, WideMask b) { return {a.v | b.v}; }
[[gnu::always_inline]] inline WideMask operator^(WideMask a, WideMask b) { return {a.v ^ b.v}; }
[[gnu::always_inline]] inline WideMask operator-(WideMask a, WideMask b) { return {a.v - b.v}; }
[[gnu::always_inline]] inline WideMask operator~(WideMask a) { return {~a.v}; }

[[gnu::always_inline]] inline WideMask Bits(Wide x) { return {(WideMaskV)x.v}; }
[[gnu::always_inline]] inline Wide FromBits(WideMask m) { return {(WideV)m.v}; }

// The comparisons yield false in a lane holding a NaN, like the scalar ones
// (ordered predicates); written with intrinsics for the reason given in
// wide_sse2.h.
[[gnu::always_inline]] inline WideMask Less(Wide a, Wide b) { return {(WideMaskV)_mm256_cmp_pd(a.v, b.v, _CMP_LT_OQ)}; }
[[gnu::always_inline]] inline WideMask LessEqual(Wide a, Wide b) {
    return {(WideMaskV)_mm256_cmp_pd(a.v, b.v, _CMP_LE_OQ)};
}
[[gnu::always_inline]] inline WideMask Equal(Wide a, Wide b) { return {(WideMaskV)_mm256_cmp_pd(a.v, b.v, _CMP_EQ_OQ)}; }

// One bit per lane, lane 0 lowest.
[[gnu::always_inline]] inline int LaneBits(WideMask m) { return _mm256_movemask_pd((__m256d)m.v); }

// Exchanges a and b in the lanes where the mask is set, bit for bit.
[[gnu::always_inline]] inline void SwapWhere(WideMask m, Wide& a, Wide& b) {
    const WideMask diff = (Bits(a) ^ Bits(b)) & m;
    a = FromBits(Bits(a) ^ diff);
    b = FromBits(Bits(b) ^ diff);
}

inline constexpr std::uint64_t kSignBit = 0x8000000000000000u;

[[gnu::always_inline]] inline Wide Abs(Wide x) { return FromBits(Bits(x) & SplatMask(~kSignBit)); }
[[gnu::always_inline]] inline Wide Sqrt(Wide x) { return {_mm256_sqrt_pd(x.v)}; }
// vminpd and vmaxpd: the second operand where either is a NaN, as minpd and maxpd.
[[gnu::always_inline]] inline Wide Min(Wide a, Wide b) { return {_mm256_min_pd(a.v, b.v)}; }
[[gnu::always_inline]] inline Wide Max(Wide a, Wide b) { return {_mm256_max_pd(a.v, b.v)}; }
[[gnu::always_inline]] inline WideMask ShiftRight(WideMask m, int n) { return {(WideMaskV)_mm256_srli_epi64((__m256i)m.v, n)}; }

[[gnu::always_inline]] inline Wide LoadWide(const double* p) {
    Wide v;
    std::memcpy(&v.v, p, sizeof v.v);
    return v;
}
[[gnu::always_inline]] inline void StoreWide(double* p, Wide v) { std::memcpy(p, &v.v, sizeof v.v); }

// Two doubles from each of four places, base + the lane's byte offset: the
// first doubles of the four in `first`, the second ones in `second`.
[[gnu::always_inline]] inline void LoadPairs(const char* base, WideMask offset, Wide& first, Wide& second) {
    const __m128d r0 = _mm_loadu_pd(reinterpret_cast<const double*>(base + offset.v[0]));
    const __m128d r1 = _mm_loadu_pd(reinterpret_cast<const double*>(base + offset.v[1]));
    const __m128d r2 = _mm_loadu_pd(reinterpret_cast<const double*>(base + offset.v[2]));
    const __m128d r3 = _mm_loadu_pd(reinterpret_cast<const double*>(base + offset.v[3]));
    const __m256d even = _mm256_insertf128_pd(_mm256_castpd128_pd256(r0), r2, 1);  // r0, r2
    const __m256d odd = _mm256_insertf128_pd(_mm256_castpd128_pd256(r1), r3, 1);   // r1, r3
    first = {_mm256_unpacklo_pd(even, odd)};
    second = {_mm256_unpackhi_pd(even, odd)};
}

}  // namespace KORVANEL_VECTOR_NAMESPACE
}  // namespace korvanel
