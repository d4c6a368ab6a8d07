#pragma once
#include <cstdint>
#include <cstring>
#include <immintrin.h>

// Eight doubles in one AVX-512 register: the form of Wide (wide.h) for the
// sweep kernel of processors that have AVX-512 F, chosen at run time. Eight
// points a step instead of four: where the processor divides and takes roots
// over the whole register at the price of half of one, a sweep takes far less
// time. It offers what wide_sse2.h offers, with the same results bit for bit:
// each operation rounds per lane as its scalar form does, and nothing here
// fuses a multiply with an add (the kernel is built with -ffp-contract=off).
// Included only where AVX-512 code is allowed (see sweep_avx512.cpp).
//
// Masks stay one all-ones or all-zeros integer per lane, as in the narrower
// forms, so that the kernel can combine them with the bits of doubles; the
// comparisons widen AVX-512's mask registers to that form.
#define KORVANEL_VECTOR_NAMESPACE avx512
namespace korvanel {
inline namespace KORVANEL_VECTOR_NAMESPACE {

inline constexpr int kLanes = 8;
inline constexpr int kAllLanes = (1 << kLanes) - 1;  // LaneBits with every lane set

typedef double WideV __attribute__((vector_size(64)));
typedef long long WideMaskV __attribute__((vector_size(64)));

struct Wide {
    WideV v;
    double operator[](int i) const { return v[i]; }
};
struct WideMask {
    WideMaskV v;
};

inline constexpr Wide Splat(double x) { return {WideV{x, x, x, x, x, x, x, x}}; }
inline constexpr WideMask SplatMask(std::uint64_t bits) {
    const auto b = static_cast<long long>(bits);
    return {WideMaskV{b, b, b, b, b, b, b, b}};
}

[[gnu::always_inline]] inline Wide operator+(Wide a, Wide b) { return {a.v + b.v}; }
[[gnu::always_inline]] inline Wide operator-(Wide a, Wide b) { return {a.v - b.v}; }
[[gnu::always_inline]] inline Wide operator*(Wide a, Wide b) { return {a.v * b.v}; }
[[gnu::always_inline]] inline Wide operator/(Wide a, Wide b) { return {a.v / b.v}; }
[[gnu::always_inline]] inline Wide operator-(Wide a) { return {-a.v}; }
// A plain double stands for eight equal lanes.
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

// A mask register as one all-ones or all-zeros lane per bit.
[[gnu::always_inline]] inline WideMask Widen(__mmask8 k) { return {(WideMaskV)_mm512_maskz_set1_epi64(k, -1)}; }

// The comparisons yield false in a lane holding a NaN, like the scalar ones
// (ordered predicates).
[[gnu::always_inline]] inline WideMask Less(Wide a, Wide b) { return Widen(_mm512_cmp_pd_mask(a.v, b.v, _CMP_LT_OQ)); }
[[gnu::always_inline]] inline WideMask LessEqual(Wide a, Wide b) {
    return Widen(_mm512_cmp_pd_mask(a.v, b.v, _CMP_LE_OQ));
}
[[gnu::always_inline]] inline WideMask Equal(Wide a, Wide b) { return Widen(_mm512_cmp_pd_mask(a.v, b.v, _CMP_EQ_OQ)); }

// One bit per lane, lane 0 lowest: the lane's top bit, as movmskpd gives it.
[[gnu::always_inline]] inline int LaneBits(WideMask m) {
    return _mm512_cmplt_epi64_mask((__m512i)m.v, _mm512_setzero_si512());
}

// Exchanges a and b in the lanes where the mask is set, bit for bit.
[[gnu::always_inline]] inline void SwapWhere(WideMask m, Wide& a, Wide& b) {
    const WideMask diff = (Bits(a) ^ Bits(b)) & m;
    a = FromBits(Bits(a) ^ diff);
    b = FromBits(Bits(b) ^ diff);
}

inline constexpr std::uint64_t kSignBit = 0x8000000000000000u;

[[gnu::always_inline]] inline Wide Abs(Wide x) { return FromBits(Bits(x) & SplatMask(~kSignBit)); }
[[gnu::always_inline]] inline Wide Sqrt(Wide x) { return {_mm512_sqrt_pd(x.v)}; }
// vminpd and vmaxpd: the second operand where either is a NaN, as minpd and maxpd.
[[gnu::always_inline]] inline Wide Min(Wide a, Wide b) { return {_mm512_min_pd(a.v, b.v)}; }
[[gnu::always_inline]] inline Wide Max(Wide a, Wide b) { return {_mm512_max_pd(a.v, b.v)}; }
[[gnu::always_inline]] inline WideMask ShiftRight(WideMask m, int n) {
    return {(WideMaskV)_mm512_srli_epi64((__m512i)m.v, n)};
}

[[gnu::always_inline]] inline Wide LoadWide(const double* p) {
    Wide v;
    std::memcpy(&v.v, p, sizeof v.v);
    return v;
}
[[gnu::always_inline]] inline void StoreWide(double* p, Wide v) { std::memcpy(p, &v.v, sizeof v.v); }

// Two doubles from each of eight places, base + the lane's byte offset: the
// first doubles of the eight in `first`, the second ones in `second`. Two
// gathers: taking the offsets out of the register lane by lane costs more.
[[gnu::always_inline]] inline void LoadPairs(const char* base, WideMask offset, Wide& first, Wide& second) {
    first = {_mm512_i64gather_pd((__m512i)offset.v, base, 1)};
    second = {_mm512_i64gather_pd((__m512i)offset.v, base + sizeof(double), 1)};
}

}  // namespace KORVANEL_VECTOR_NAMESPACE
}  // namespace korvanel
