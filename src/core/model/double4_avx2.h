#pragma once
#include <cstdint>
#include <cstring>
#include <immintrin.h>

// Four doubles in one AVX2 register: the form of Double4 (double4.h) for the
// sweep kernel of processors that have AVX2, chosen at run time. It offers
// what double4_sse2.h offers, with the same results bit for bit: each
// operation rounds per lane as its scalar form does, and nothing here fuses
// a multiply with an add. Included only where AVX2 code is allowed (see
// sweep_avx2.cpp).
// Built for AVX-512 as well (sweep_avx512.cpp), under a namespace of its own.
#if defined(KORVANEL_VECTOR_AVX512)
#define KORVANEL_VECTOR_NAMESPACE avx512
#else
#define KORVANEL_VECTOR_NAMESPACE avx2
#endif
namespace korvanel {
inline namespace KORVANEL_VECTOR_NAMESPACE {

typedef double Double4V __attribute__((vector_size(32)));
// Per lane all ones (true) or all zeros (false), as the comparisons give it.
typedef long long Mask4V __attribute__((vector_size(32)));

struct Double4 {
    Double4V v;
    double operator[](int i) const { return v[i]; }
};
struct Mask4 {
    Mask4V v;
};

inline constexpr Double4 Splat(double x) { return {Double4V{x, x, x, x}}; }
inline constexpr Mask4 SplatMask(std::uint64_t bits) {
    const auto b = static_cast<long long>(bits);
    return {Mask4V{b, b, b, b}};
}

[[gnu::always_inline]] inline Double4 operator+(Double4 a, Double4 b) { return {a.v + b.v}; }
[[gnu::always_inline]] inline Double4 operator-(Double4 a, Double4 b) { return {a.v - b.v}; }
[[gnu::always_inline]] inline Double4 operator*(Double4 a, Double4 b) { return {a.v * b.v}; }
[[gnu::always_inline]] inline Double4 operator/(Double4 a, Double4 b) { return {a.v / b.v}; }
[[gnu::always_inline]] inline Double4 operator-(Double4 a) { return {-a.v}; }
// A plain double stands for four equal lanes.
[[gnu::always_inline]] inline Double4 operator+(double a, Double4 b) { return Splat(a) + b; }
[[gnu::always_inline]] inline Double4 operator*(double a, Double4 b) { return Splat(a) * b; }
[[gnu::always_inline]] inline Double4 operator/(double a, Double4 b) { return Splat(a) / b; }
[[gnu::always_inline]] inline Double4 operator*(Double4 a, double b) { return a * Splat(b); }
[[gnu::always_inline]] inline Double4 operator/(Double4 a, double b) { return a / Splat(b); }

[[gnu::always_inline]] inline Mask4 operator&(Mask4 a, Mask4 b) { return {a.v & b.v}; }
[[gnu::always_inline]] inline Mask4 operator|(Mask4 a, Mask4 b) { return {a.v | b.v}; }
[[gnu::always_inline]] inline Mask4 operator^(Mask4 a, Mask4 b) { return {a.v ^ b.v}; }
[[gnu::always_inline]] inline Mask4 operator-(Mask4 a, Mask4 b) { return {a.v - b.v}; }
[[gnu::always_inline]] inline Mask4 operator~(Mask4 a) { return {~a.v}; }

[[gnu::always_inline]] inline Mask4 Bits(Double4 x) { return {(Mask4V)x.v}; }
[[gnu::always_inline]] inline Double4 FromBits(Mask4 m) { return {(Double4V)m.v}; }

// The comparisons yield false in a lane holding a NaN, like the scalar ones
// (ordered predicates); written with intrinsics for the reason given in
// double4_sse2.h.
[[gnu::always_inline]] inline Mask4 Less(Double4 a, Double4 b) { return {(Mask4V)_mm256_cmp_pd(a.v, b.v, _CMP_LT_OQ)}; }
[[gnu::always_inline]] inline Mask4 LessEqual(Double4 a, Double4 b) {
    return {(Mask4V)_mm256_cmp_pd(a.v, b.v, _CMP_LE_OQ)};
}
[[gnu::always_inline]] inline Mask4 Equal(Double4 a, Double4 b) { return {(Mask4V)_mm256_cmp_pd(a.v, b.v, _CMP_EQ_OQ)}; }

// One bit per lane, lane 0 lowest.
[[gnu::always_inline]] inline int LaneBits(Mask4 m) { return _mm256_movemask_pd((__m256d)m.v); }

// Exchanges a and b in the lanes where the mask is set, bit for bit.
[[gnu::always_inline]] inline void SwapWhere(Mask4 m, Double4& a, Double4& b) {
    const Mask4 diff = (Bits(a) ^ Bits(b)) & m;
    a = FromBits(Bits(a) ^ diff);
    b = FromBits(Bits(b) ^ diff);
}

inline constexpr std::uint64_t kSignBit = 0x8000000000000000u;

[[gnu::always_inline]] inline Double4 Abs(Double4 x) { return FromBits(Bits(x) & SplatMask(~kSignBit)); }
[[gnu::always_inline]] inline Double4 Sqrt(Double4 x) { return {_mm256_sqrt_pd(x.v)}; }
// vminpd and vmaxpd: the second operand where either is a NaN, as minpd and maxpd.
[[gnu::always_inline]] inline Double4 Min(Double4 a, Double4 b) { return {_mm256_min_pd(a.v, b.v)}; }
[[gnu::always_inline]] inline Double4 Max(Double4 a, Double4 b) { return {_mm256_max_pd(a.v, b.v)}; }
[[gnu::always_inline]] inline Mask4 ShiftRight(Mask4 m, int n) { return {(Mask4V)_mm256_srli_epi64((__m256i)m.v, n)}; }

[[gnu::always_inline]] inline Double4 Load4(const double* p) {
    Double4 v;
    std::memcpy(&v.v, p, sizeof v.v);
    return v;
}
[[gnu::always_inline]] inline void Store4(double* p, Double4 v) { std::memcpy(p, &v.v, sizeof v.v); }

// Two doubles from each of four places, base + the lane's byte offset: the
// first doubles of the four in `first`, the second ones in `second`.
[[gnu::always_inline]] inline void LoadPairs(const char* base, Mask4 offset, Double4& first, Double4& second) {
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
