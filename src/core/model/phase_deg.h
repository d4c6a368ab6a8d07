#pragma once
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/model/wide_complex.h"
#include "core/model/fast_atan2.h"
#include "core/model/math_helpers.h"

// The phases of the sweep in degrees, RadToDeg(atan2) = atan2 / pi * 180,
// from FastAtan2's parts, within 2 ulp of RadToDeg(std::atan2).
//
// Where the angle's mantissa is below 1.117, the two roundings of RadToDeg
// can stretch a 1-ulp difference in radians to 3 ulps in degrees (elsewhere
// to 2 at most). So the lanes there whose rounding is in doubt (the exact
// value within 1/16 ulp of a midpoint, more than both errors together; about
// one lane in fifty of a sweep) are noted, for the caller to settle with
// SettlePhaseDeg away from the hot loop: a branch on that note, at the end of
// a long chain of divisions, would cost more than the noted lanes themselves.
namespace korvanel {
inline namespace KORVANEL_VECTOR_NAMESPACE {

// What FastPhaseDeg leaves to SettlePhaseDeg.
struct PhaseDoubt {
    int lanes;        // lanes whose rounding is in doubt
    int below;        // lanes whose exact angle lies below ours in magnitude
    Wide radians;  // our angles
};

namespace phase_deg_detail {

inline constexpr std::uint64_t kExponentBits = 0x7ff0000000000000u;
// With p = 2^exponent of the angle: in doubt is a rounding error beyond
// 7/16 ulp (the exact value within 1/16 ulp of a midpoint), and the angle is
// sensitive where its mantissa is below 1.1171 (57.2958... * m < 64, so that
// the degrees lie in the binade below the one of 180/pi).
inline constexpr double kDoubtError = 0x1.cp-54;      // 7/16 * 2^-52
inline constexpr double kSensitiveMantissa = 1.1171;  // just above 64 / (180 / pi) = 1.11701...

[[gnu::always_inline]] inline Wide PhaseDeg(const fast_atan2_detail::Angle& a, Wide y, Wide x, PhaseDoubt& doubt) {
    using namespace fast_atan2_detail;
    const Wide error = (a.sum - a.value) + a.rest;  // the exact angle minus ours, nearly
    const Wide p = FromBits(Bits(a.value) & SplatMask(kExponentBits));
    const WideMask in_doubt = Less(p * Splat(kDoubtError), Abs(error)) & Less(a.value, p * Splat(kSensitiveMantissa));
    doubt.lanes = LaneBits(in_doubt) & a.fast;
    doubt.below = LaneBits(Bits(error));  // the sign bits
    Wide radians = WithSignOf(a.value, y);
    if (a.fast != kAllLanes) [[unlikely]]
        radians = Atan2Fallback(y, x, a.fast, radians);
    doubt.radians = radians;
    return radians / kPi * 180.0;
}

}  // namespace phase_deg_detail

// RadToDeg(FastAtan2(y, x)): within 2 ulp of RadToDeg(std::atan2(y, x)) in
// every lane but those it notes in `doubt.lanes`, which SettlePhaseDeg fixes.
[[gnu::always_inline]] inline Wide FastPhaseDeg(Wide y, Wide x, PhaseDoubt& doubt) {
    return phase_deg_detail::PhaseDeg(fast_atan2_detail::UnsignedAngle(y, x), y, x, doubt);
}

// FastPhaseDeg for n values (z.re, z.im) at once: first the angles of all,
// then their degrees. The angle is a long chain of divisions and the degrees
// add one more, and the processor overlaps only so many chains; as two loops
// the work is laid out so that it overlaps the chains of several values.
template <std::size_t N>
void FastPhasesDeg(const std::array<WideComplex, N>& z, std::array<Wide, N>& deg, std::array<PhaseDoubt, N>& doubt) {
    std::array<fast_atan2_detail::Angle, N> angle;
    for (std::size_t k = 0; k < N; ++k) angle[k] = fast_atan2_detail::UnsignedAngle(z[k].im, z[k].re);
    for (std::size_t k = 0; k < N; ++k) deg[k] = phase_deg_detail::PhaseDeg(angle[k], z[k].im, z[k].re, doubt[k]);
}

// Settles the lanes that FastPhaseDeg left in doubt (`lanes`, a subset of
// doubt.lanes), in phase[lane]. The exact angle lies within 1/16 ulp of the
// midpoint between our rounding and its neighbour on that side, and
// std::atan2 (about half an ulp off itself) returns one of the two. Where both
// give degrees within 2 ulp of each other, the degrees in phase[lane] stand;
// else std::atan2 decides.
inline void SettlePhaseDeg(const PhaseDoubt& doubt, int lanes, Wide y, Wide x, double* phase) {
    for (int i = 0; i < kLanes; ++i) {
        if ((lanes & (1 << i)) == 0) continue;
        const double ours = doubt.radians[i];
        std::int64_t bits;
        std::memcpy(&bits, &ours, sizeof bits);
        bits += (doubt.below & (1 << i)) != 0 ? -1 : 1;  // one ulp in magnitude
        double other;
        std::memcpy(&other, &bits, sizeof other);
        const double other_deg = RadToDeg(other);
        std::int64_t deg_bits, other_bits;
        std::memcpy(&deg_bits, &phase[i], sizeof deg_bits);
        std::memcpy(&other_bits, &other_deg, sizeof other_bits);
        if (deg_bits - other_bits > 2 || other_bits - deg_bits > 2) phase[i] = RadToDeg(std::atan2(y[i], x[i]));
    }
}

}  // namespace KORVANEL_VECTOR_NAMESPACE
}  // namespace korvanel
