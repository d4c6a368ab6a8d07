#pragma once
#include "core/model/wide.h"
#include "core/model/math_helpers.h"

// The complex arithmetic and circuit helpers of complex.h and math_helpers.h
// for all lanes at once (each lane a sweep point). Every
// operation is the scalar formula with the same operands in the same order, so
// each lane comes out bit for bit as the scalar helper would give it. Where
// the scalar code branches, each lane takes the operands or the result of its
// own branch.
//
// Everything here is always inlined: as calls, the helpers would pass their
// operands (32 bytes a Wide) through memory.
namespace korvanel {
inline namespace KORVANEL_VECTOR_NAMESPACE {

struct WideComplex {
    Wide re;
    Wide im;
};

[[gnu::always_inline]] inline WideComplex operator+(WideComplex a, WideComplex b) { return {a.re + b.re, a.im + b.im}; }
[[gnu::always_inline]] inline WideComplex operator+(Wide r, WideComplex z) { return {r + z.re, z.im}; }
[[gnu::always_inline]] inline WideComplex operator*(WideComplex a, WideComplex b) {
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}
[[gnu::always_inline]] inline WideComplex operator*(Wide r, WideComplex z) { return {r * z.re, r * z.im}; }
[[gnu::always_inline]] inline WideComplex operator/(WideComplex z, Wide r) { return {z.re / r, z.im / r}; }

// Real divided by complex, without scaling: (r*a/m, -r*b/m), m = a^2 + b^2.
[[gnu::always_inline]] inline WideComplex operator/(Wide r, WideComplex z) {
    const Wide m = z.re * z.re + z.im * z.im;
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
[[gnu::always_inline]] inline WideComplex operator/(WideComplex n, WideComplex d) {
    const WideMask second = ~Less(Abs(d.im), Abs(d.re));
    Wide a = d.im, b = d.re, u = n.im, v = n.re;
    SwapWhere(second, a, b);
    SwapWhere(second, u, v);
    const Wide t = a / b;
    const Wide s = b + t * a;
    Wide minuend = u, subtrahend = t * v;
    SwapWhere(second, minuend, subtrahend);
    return {(v + t * u) / s, (minuend - subtrahend) / s};
}

// w = 2*pi*f, formed once per point like the scalar helpers form it first.
[[gnu::always_inline]] inline Wide AngularFrequency(Wide f) { return 2.0 * kPi * f; }

[[gnu::always_inline]] inline WideComplex ImpedanceL(Wide l, Wide w) { return {Splat(0.0), w * l}; }

// A capacitance of 0 (or a frequency of 0) is a short circuit, not an open one.
[[gnu::always_inline]] inline WideComplex ImpedanceC(Wide c, Wide f, Wide w) {
    const WideMask shorted = Equal(c, Splat(0.0)) | Equal(f, Splat(0.0));
    return {Splat(0.0), FromBits(Bits(-1.0 / (w * c)) & ~shorted)};
}

[[gnu::always_inline]] inline Wide Magnitude(WideComplex z) { return Sqrt(z.re * z.re + z.im * z.im); }

[[gnu::always_inline]] inline WideComplex Parallel(WideComplex a, WideComplex b) { return (a * b) / (a + b); }

[[gnu::always_inline]] inline WideComplex ParallelR(WideComplex z, Wide r) {
    const WideComplex sum{r + z.re, z.im};
    const WideComplex product{r * z.re, r * z.im};
    return product / sum;
}

// z / (j w). DivJOmega writes nothing at f = 0; lanes at 0 Hz are the
// caller's to replace with what the destination held.
[[gnu::always_inline]] inline WideComplex DivJOmega(WideComplex z, Wide w) { return {z.im / w, -z.re / w}; }

}  // namespace KORVANEL_VECTOR_NAMESPACE
}  // namespace korvanel
