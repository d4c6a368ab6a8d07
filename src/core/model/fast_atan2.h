#pragma once
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/model/atan_table.h"
#include "core/model/wide.h"

// atan2 for all lanes at once, for the twelve phases of every sweep point:
// std::atan2 took more than half the time of a sweep.
//
// FastAtan2: where both |x| and |y| lie in [2^-400, 2^400] the result is
// within 1 ulp of std::atan2; both are about half an ulp from the exact value,
// so they differ only where it lies near the middle between two doubles.
// Everything else (a zero of either sign, a subnormal, an infinity, a NaN,
// extreme magnitudes) goes to std::atan2 itself, so its special cases hold
// exactly.
//
// Method: with num = min(|x|, |y|) and den = max(|x|, |y|), q = num/den lies
// in (0, 1]. c is q cut to its leading bits plus half a step, the centre of
// a sub-interval 1/32 of a binade wide, and
//   atan(q) = atan(c) + atan(delta),  delta = (num - c*den) / (den + c*num).
// c*den is split into two exact products (c has 7 significant bits), so that
// num - c*den is free of cancellation error and |delta| <= q/64 comes with
// a relative error of a few 2^-53; its series then needs five terms. atan(c)
// is c + t_hi + t_lo from the table, with c + t_hi exact (just c below
// 2^-30, where atan(c) - c is below 2^-61 c). Every rounding but
// the last is thus small against the result. The octant adds the angle to or
// subtracts it from 0, pi/2 or pi, kept as two doubles, and y gives the sign.
namespace korvanel {
inline namespace KORVANEL_VECTOR_NAMESPACE {

namespace fast_atan2_detail {

inline constexpr double kLow = 0x1p-400;
inline constexpr double kHigh = 0x1p400;
inline constexpr double kPiHi = 0x1.921fb54442d18p+1;
inline constexpr double kPiLo = 0x1.1a62633145c07p-53;
inline constexpr double kHalfPiHi = 0x1.921fb54442d18p+0;
inline constexpr int kCutShift = 52 - atan_table::kSubBits;
// Keeps sign, exponent and the top mantissa bits; then the next bit is set.
inline constexpr std::uint64_t kCutMask = ~((std::uint64_t{1} << kCutShift) - 1);
inline constexpr std::uint64_t kHalfStep = std::uint64_t{1} << (kCutShift - 1);
// Clears the low 7 mantissa bits, so that c times either part is exact.
inline constexpr std::uint64_t kSplitMask = ~std::uint64_t{0x7f};

// Row lookup: q is clamped to [kRowLow, 1] (a NaN, only from lanes that go
// to std::atan2 anyway, becomes 1), so that its exponent and top bits,
// shifted into a byte offset, always land in the table. kRowLow lies in the
// last sub-interval below the first binade with rows of its own: row 0.
inline constexpr double kRowLow = 0x1.f8p-1 / (std::uint64_t{1} << atan_table::kLowBinades);
inline constexpr int kRowShift = kCutShift - 4;  // 16 bytes a row
static_assert(sizeof(atan_table::Row) == 16);
inline constexpr std::uint64_t kRowMask = ~std::uint64_t{15};
inline constexpr std::uint64_t kFirstOffset = ((std::uint64_t{1023 - atan_table::kLowBinades} << atan_table::kSubBits) - 1) * 16;

// The lookup of AtanOfQuotient for one q, to check its ends at compile time.
constexpr std::uint64_t RowOffset(double q) {
    return ((std::bit_cast<std::uint64_t>(q) >> kRowShift) & kRowMask) - kFirstOffset;
}
static_assert(RowOffset(kRowLow) == 0);
static_assert(RowOffset(0x1p-1 / (std::uint64_t{1} << (atan_table::kLowBinades - 1))) == 16);
static_assert(RowOffset(1.0) == (atan_table::kRowCount - 1) * 16);

// The table rows for the lanes' quotients, as byte offsets into kRows.
[[gnu::always_inline]] inline void RowParts(WideMask offset, Wide& t_hi, Wide& t_lo) {
    LoadPairs(reinterpret_cast<const char*>(atan_table::kRows.data()), offset, t_hi, t_lo);
}

// The unsigned angle atan2(|y|, x): the exact value is within a few hundredths
// of an ulp of sum + rest, and `value` is that sum rounded. `fast` has a bit
// set for each lane where this holds; the others need std::atan2.
struct Angle {
    Wide sum, rest, value;
    int fast;
};

// Stage 1: the quotient q = num / den of the smaller over the larger of |x|
// and |y|.
struct Quotient {
    Wide num, den, q;
    WideMask swap;  // |y| > |x|
    int fast;
};

[[gnu::always_inline]] inline Quotient Reduce(Wide y, Wide x) {
    const Wide ax = Abs(x), ay = Abs(y);
    const WideMask swap = Less(ax, ay);
    Wide num = ay, den = ax;
    SwapWhere(swap, num, den);
    // A NaN makes num or den NaN (the comparison above is false then), so
    // one of the bounds fails for it, as for zeros, subnormals and infinities.
    const int fast = LaneBits(LessEqual(Splat(kLow), num) & LessEqual(den, Splat(kHigh)));
    return {num, den, num / den, swap, fast};
}

// Stage 2: atan(q) = hi + small, hi exact.
struct AtanParts {
    Wide hi, small;
};

[[gnu::always_inline]] inline AtanParts AtanOfQuotient(const Quotient& r) {
    const Wide c = FromBits((Bits(r.q) & SplatMask(kCutMask)) | SplatMask(kHalfStep));
    const Wide den_hi = FromBits(Bits(r.den) & SplatMask(kSplitMask));
    const Wide den_lo = r.den - den_hi;
    const Wide delta = ((r.num - c * den_hi) - c * den_lo) / (r.den + c * r.num);
    // delta - delta^3/3 + ... + delta^9/9, in pairs of terms to shorten the chain.
    const Wide d2 = delta * delta;
    const Wide d3 = delta * d2;
    const Wide d4 = d2 * d2;
    const Wide series = (Splat(-1.0 / 3) + d2 * Splat(1.0 / 5)) + d4 * (Splat(-1.0 / 7) + d2 * Splat(1.0 / 9));
    const Wide atan_delta = delta + d3 * series;

    const Wide q_row = Min(Max(r.q, Splat(kRowLow)), Splat(1.0));
    Wide t_hi, t_lo;
    RowParts((ShiftRight(Bits(q_row), kRowShift) & SplatMask(kRowMask)) - SplatMask(kFirstOffset), t_hi, t_lo);
    return {c + t_hi, t_lo + atan_delta};
}

// Stage 3, the octant: |y| <= |x| gives 0 + atan(q) (x > 0) or pi - atan(q);
// |y| > |x| gives pi/2 - atan(q) (x > 0) or pi/2 + atan(q).
[[gnu::always_inline]] inline Angle PlaceInOctant(const AtanParts& t, WideMask swap, Wide x, int fast) {
    const WideMask x_neg = Less(x, Splat(0.0));
    const WideMask negate = (swap ^ x_neg) & SplatMask(kSignBit);
    const WideMask use_pi = ~swap & x_neg;
    const Wide base_hi = FromBits((swap & Bits(Splat(kHalfPiHi))) | (use_pi & Bits(Splat(kPiHi))));
    // pi/2 and pi have the same tail relative to their head; 0 has none.
    const Wide base_lo = base_hi * Splat(kPiLo / kPiHi);
    const Wide s_hi = FromBits(Bits(t.hi) ^ negate);
    const Wide s_small = FromBits(Bits(t.small) ^ negate);
    const Wide sum = base_hi + s_hi;  // |base_hi| >= |s_hi| or base_hi = 0
    const Wide sum_err = (base_hi - sum) + s_hi;
    const Wide rest = (sum_err + base_lo) + s_small;
    return {sum, rest, sum + rest, fast};
}

[[gnu::always_inline]] inline Angle UnsignedAngle(Wide y, Wide x) {
    const Quotient r = Reduce(y, x);
    return PlaceInOctant(AtanOfQuotient(r), r.swap, x, r.fast);
}

[[gnu::always_inline]] inline Wide WithSignOf(Wide angle, Wide y) {
    return FromBits(Bits(angle) | (Bits(y) & SplatMask(kSignBit)));
}

// std::atan2 for the lanes whose bit in `fast` is clear; the others keep `result`.
// Inline, lane by lane: an out-of-line call would take its Wide values through
// memory, and GCC would store them on every pass, not just this rare one.
[[gnu::always_inline]] inline Wide Atan2Fallback(Wide y, Wide x, int fast, Wide result) {
    double r[kLanes];
    StoreWide(r, result);
    for (int i = 0; i < kLanes; ++i) {
        if ((fast & (1 << i)) == 0) r[i] = std::atan2(y[i], x[i]);
    }
    return LoadWide(r);
}

}  // namespace fast_atan2_detail

[[gnu::always_inline]] inline Wide FastAtan2(Wide y, Wide x) {
    using namespace fast_atan2_detail;
    const Angle a = UnsignedAngle(y, x);
    const Wide result = WithSignOf(a.value, y);
    if (a.fast != kAllLanes) [[unlikely]]
        return Atan2Fallback(y, x, a.fast, result);
    return result;
}

// One value, for callers outside the sweep.
inline double FastAtan2(double y, double x) { return FastAtan2(Splat(y), Splat(x))[0]; }

}  // namespace KORVANEL_VECTOR_NAMESPACE
}  // namespace korvanel
