#pragma once
#include "core/model/double4.h"
#include "core/model/math_helpers.h"

// The complex arithmetic and circuit helpers of complex.h and math_helpers.h
// for four values at once (lanes 0 to 3 are four sweep points). Every
// operation is the scalar formula with the same operands in the same order, so
// each lane comes out bit for bit as the scalar helper would give it. Where
// the scalar code branches, each lane takes the operands or the result of its
// own branch.
//
// Everything here is always inlined: as calls, the helpers would pass their
// operands (32 bytes a Double4) through memory.
namespace korvanel {
inline namespace KORVANEL_VECTOR_NAMESPACE {

struct Complex4 {
    Double4 re;
    Double4 im;
};

[[gnu::always_inline]] inline Complex4 operator+(Complex4 a, Complex4 b) { return {a.re + b.re, a.im + b.im}; }
[[gnu::always_inline]] inline Complex4 operator+(Double4 r, Complex4 z) { return {r + z.re, z.im}; }
[[gnu::always_inline]] inline Complex4 operator*(Complex4 a, Complex4 b) {
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}
[[gnu::always_inline]] inline Complex4 operator*(Double4 r, Complex4 z) { return {r * z.re, r * z.im}; }
[[gnu::always_inline]] inline Complex4 operator/(Complex4 z, Double4 r) { return {z.re / r, z.im / r}; }

// Real divided by complex, without scaling: (r*a/m, -r*b/m), m = a^2 + b^2.
[[gnu::always_inline]] inline Complex4 operator/(Double4 r, Complex4 z) {
    const Double4 m = z.re * z.re + z.im * z.im;
    return {r * z.re / m, -r * z.im / m};
}

// Smith's division without a branch. With |d.im| < |d.re| (branch 1) and
// otherwise, NaNs included (branch 2):
//   t = a / b, s = b + t*a         with (a, b) = (d.im, d.re) | (d.re, d.im)
//   re = (v + t*u) / s             with (u, v) = (n.im, n.re) | (n.re, n.im)
//   im = (u - t*v) / s  |  (t*v - u) / s
// The two imaginary numerators are different expressions, not negations of
// each other (their zeros differ in sign), so the operands of that one
// subtraction are exchanged per lane instead. The real numerator is the same
// sum in both branches with its addends in the other order; the sum of two
// doubles does not depend on their order.
[[gnu::always_inline]] inline Complex4 operator/(Complex4 n, Complex4 d) {
    const Mask4 second = ~Less(Abs(d.im), Abs(d.re));
    Double4 a = d.im, b = d.re, u = n.im, v = n.re;
    SwapWhere(second, a, b);
    SwapWhere(second, u, v);
    const Double4 t = a / b;
    const Double4 s = b + t * a;
    Double4 minuend = u, subtrahend = t * v;
    SwapWhere(second, minuend, subtrahend);
    return {(v + t * u) / s, (minuend - subtrahend) / s};
}

// w = 2*pi*f, formed once per point like the scalar helpers form it first.
[[gnu::always_inline]] inline Double4 AngularFrequency(Double4 f) { return 2.0 * kPi * f; }

[[gnu::always_inline]] inline Complex4 ImpedanceL(Double4 l, Double4 w) { return {Splat(0.0), w * l}; }

// A capacitance of 0 (or a frequency of 0) is a short circuit, not an open one.
[[gnu::always_inline]] inline Complex4 ImpedanceC(Double4 c, Double4 f, Double4 w) {
    const Mask4 shorted = Equal(c, Splat(0.0)) | Equal(f, Splat(0.0));
    return {Splat(0.0), FromBits(Bits(-1.0 / (w * c)) & ~shorted)};
}

[[gnu::always_inline]] inline Double4 Magnitude(Complex4 z) { return Sqrt(z.re * z.re + z.im * z.im); }

[[gnu::always_inline]] inline Complex4 Parallel(Complex4 a, Complex4 b) { return (a * b) / (a + b); }

[[gnu::always_inline]] inline Complex4 ParallelR(Complex4 z, Double4 r) {
    const Complex4 sum{r + z.re, z.im};
    const Complex4 product{r * z.re, r * z.im};
    return product / sum;
}

// z / (j w). DivJOmega writes nothing at f = 0; lanes at 0 Hz are the
// caller's to replace with what the destination held.
[[gnu::always_inline]] inline Complex4 DivJOmega(Complex4 z, Double4 w) { return {z.im / w, -z.re / w}; }

}  // namespace KORVANEL_VECTOR_NAMESPACE
}  // namespace korvanel
