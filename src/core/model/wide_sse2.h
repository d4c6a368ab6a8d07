#pragma once
#include <cstdint>
#include <cstring>
#include <emmintrin.h>

// Four doubles in two SSE2 registers, for computing four sweep points at once:
// the portable form of Wide (wide.h), which every x86-64 machine runs.
//
// Why: the sweep is a long chain of divisions and square roots. divpd and
// sqrtpd do two lanes at the price of one, and with two registers side by
// side every step issues two independent instructions, so the processor
// works on one register while the other waits for its divider result.
// Each lane gets exactly what the scalar operation gives it: + - * / and
// sqrt round per lane like their scalar forms, and without fast-math flags
// the compilers neither contract nor reassociate them. SSE2 is all that every
// x86-64 machine has, so nothing beyond it is used. The helpers are always
// inlined, as calls would pass a Wide through memory.
#define KORVANEL_VECTOR_NAMESPACE sse2
namespace korvanel {
inline namespace KORVANEL_VECTOR_NAMESPACE {

inline constexpr int kLanes = 4;
inline constexpr int kAllLanes = (1 << kLanes) - 1;  // LaneBits with every lane set

typedef double Double2 __attribute__((vector_size(16)));
// Per lane all ones (true) or all zeros (false), as the comparisons give it.
typedef long long Mask2 __attribute__((vector_size(16)));

// Lanes 0 and 1 in lo, lanes 2 and 3 in hi.
struct Wide {
    Double2 lo, hi;
    double operator[](int i) const { return i < 2 ? lo[i] : hi[i - 2]; }
};
struct WideMask {
    Mask2 lo, hi;
};

inline constexpr Wide Splat(double x) { return {Double2{x, x}, Double2{x, x}}; }
inline constexpr WideMask SplatMask(std::uint64_t bits) {
    const auto b = static_cast<long long>(bits);
    return {Mask2{b, b}, Mask2{b, b}};
}

[[gnu::always_inline]] inline Wide operator+(Wide a, Wide b) { return {a.lo + b.lo, a.hi + b.hi}; }
[[gnu::always_inline]] inline Wide operator-(Wide a, Wide b) { return {a.lo - b.lo, a.hi - b.hi}; }
[[gnu::always_inline]] inline Wide operator*(Wide a, Wide b) { return {a.lo * b.lo, a.hi * b.hi}; }
[[gnu::always_inline]] inline Wide operator/(Wide a, Wide b) { return {a.lo / b.lo, a.hi / b.hi}; }
[[gnu::always_inline]] inline Wide operator-(Wide a) { return {-a.lo, -a.hi}; }
// A plain double stands for four equal lanes.
[[gnu::always_inline]] inline Wide operator+(double a, Wide b) { return Splat(a) + b; }
[[gnu::always_inline]] inline Wide operator*(double a, Wide b) { return Splat(a) * b; }
[[gnu::always_inline]] inline Wide operator/(double a, Wide b) { return Splat(a) / b; }
[[gnu::always_inline]] inline Wide operator*(Wide a, double b) { return a * Splat(b); }
[[gnu::always_inline]] inline Wide operator/(Wide a, double b) { return a / Splat(b); }

[[gnu::always_inline]] inline WideMask operator&(WideMask a, WideMask b) { return {a.lo & b.lo, a.hi & b.hi}; }
[[gnu::always_inline]] inline WideMask operator|(WideMask a, WideMask b) { return {a.lo | b.lo, a.hi | b.hi}; }
[[gnu::always_inline]] inline WideMask operator^(WideMask a, WideMask b) { return {a.lo ^ b.lo, a.hi ^ b.hi}; }
[[gnu::always_inline]] inline WideMask operator-(WideMask a, WideMask b) { return {a.lo - b.lo, a.hi - b.hi}; }
[[gnu::always_inline]] inline WideMask operator~(WideMask a) { return {~a.lo, ~a.hi}; }

[[gnu::always_inline]] inline WideMask Bits(Wide x) { return {(Mask2)x.lo, (Mask2)x.hi}; }
[[gnu::always_inline]] inline Wide FromBits(WideMask m) { return {(Double2)m.lo, (Double2)m.hi}; }

// The comparisons yield false in a lane holding a NaN, like the scalar ones.
// Written with the SSE2 intrinsics: GCC turns the vector
// operators' comparison results into per-lane booleans when they are combined,
// and rebuilds the masks lane by lane.
[[gnu::always_inline]] inline Mask2 AsMask(__m128d m) { return (Mask2)m; }
[[gnu::always_inline]] inline WideMask Less(Wide a, Wide b) {
    return {AsMask(_mm_cmplt_pd(a.lo, b.lo)), AsMask(_mm_cmplt_pd(a.hi, b.hi))};
}
[[gnu::always_inline]] inline WideMask LessEqual(Wide a, Wide b) {
    return {AsMask(_mm_cmple_pd(a.lo, b.lo)), AsMask(_mm_cmple_pd(a.hi, b.hi))};
}
[[gnu::always_inline]] inline WideMask Equal(Wide a, Wide b) {
    return {AsMask(_mm_cmpeq_pd(a.lo, b.lo)), AsMask(_mm_cmpeq_pd(a.hi, b.hi))};
}

// One bit per lane, lane 0 lowest.
[[gnu::always_inline]] inline int LaneBits(WideMask m) {
    return _mm_movemask_pd((__m128d)m.lo) | (_mm_movemask_pd((__m128d)m.hi) << 2);
}

// Exchanges a and b in the lanes where the mask is set, bit for bit, so that
// signed zeros and NaNs pass unchanged.
[[gnu::always_inline]] inline void SwapWhere(WideMask m, Wide& a, Wide& b) {
    const WideMask diff = (Bits(a) ^ Bits(b)) & m;
    a = FromBits(Bits(a) ^ diff);
    b = FromBits(Bits(b) ^ diff);
}

inline constexpr std::uint64_t kSignBit = 0x8000000000000000u;

[[gnu::always_inline]] inline Wide Abs(Wide x) { return FromBits(Bits(x) & SplatMask(~kSignBit)); }
[[gnu::always_inline]] inline Wide Sqrt(Wide x) { return {_mm_sqrt_pd(x.lo), _mm_sqrt_pd(x.hi)}; }
// minpd and maxpd: the second operand where either is a NaN.
[[gnu::always_inline]] inline Wide Min(Wide a, Wide b) { return {_mm_min_pd(a.lo, b.lo), _mm_min_pd(a.hi, b.hi)}; }
[[gnu::always_inline]] inline Wide Max(Wide a, Wide b) { return {_mm_max_pd(a.lo, b.lo), _mm_max_pd(a.hi, b.hi)}; }
[[gnu::always_inline]] inline WideMask ShiftRight(WideMask m, int n) {
    return {(Mask2)_mm_srli_epi64((__m128i)m.lo, n), (Mask2)_mm_srli_epi64((__m128i)m.hi, n)};
}

[[gnu::always_inline]] inline Wide LoadWide(const double* p) {
    Wide v;
    std::memcpy(&v.lo, p, sizeof v.lo);
    std::memcpy(&v.hi, p + 2, sizeof v.hi);
    return v;
}
[[gnu::always_inline]] inline void StoreWide(double* p, Wide v) {
    std::memcpy(p, &v.lo, sizeof v.lo);
    std::memcpy(p + 2, &v.hi, sizeof v.hi);
}

// Two doubles from each of four places, base + the lane's byte offset: the
// first doubles of the four in `first`, the second ones in `second`.
[[gnu::always_inline]] inline void LoadPairs(const char* base, WideMask offset, Wide& first, Wide& second) {
    double r[4][2];
    std::memcpy(r[0], base + offset.lo[0], sizeof r[0]);
    std::memcpy(r[1], base + offset.lo[1], sizeof r[1]);
    std::memcpy(r[2], base + offset.hi[0], sizeof r[2]);
    std::memcpy(r[3], base + offset.hi[1], sizeof r[3]);
    first = {Double2{r[0][0], r[1][0]}, Double2{r[2][0], r[3][0]}};
    second = {Double2{r[0][1], r[1][1]}, Double2{r[2][1], r[3][1]}};
}

}  // namespace KORVANEL_VECTOR_NAMESPACE
}  // namespace korvanel
