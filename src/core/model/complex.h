#pragma once
// Complex numbers for the circuit model. A small type of our own rather than
// std::complex: the quotient must follow Smith's algorithm literally, so that
// infinities and NaNs flow through exactly as the model's formulas say.
namespace korvanel {

struct Complex {
    double re = 0.0;
    double im = 0.0;
};

inline Complex operator+(Complex a, Complex b) { return {a.re + b.re, a.im + b.im}; }
inline Complex operator+(double r, Complex z) { return {r + z.re, z.im}; }
inline Complex operator+(Complex z, double r) { return {z.re + r, z.im}; }
inline Complex operator*(Complex a, Complex b) {
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}
inline Complex operator*(double r, Complex z) { return {r * z.re, r * z.im}; }
inline Complex operator/(Complex z, double r) { return {z.re / r, z.im / r}; }

// Real divided by complex, without scaling: (r*a/m, -r*b/m), m = a^2 + b^2.
inline Complex operator/(double r, Complex z) {
    const double m = z.re * z.re + z.im * z.im;
    return {r * z.re / m, -r * z.im / m};
}

// Smith's division. The second branch also takes equal magnitudes and NaNs.
inline Complex operator/(Complex n, Complex d) {
    if (__builtin_fabs(d.im) < __builtin_fabs(d.re)) {
        const double t = d.im / d.re;
        const double s = d.re + t * d.im;
        return {(n.re + t * n.im) / s, (n.im - t * n.re) / s};
    }
    const double t = d.re / d.im;
    const double s = d.im + t * d.re;
    return {(t * n.re + n.im) / s, (t * n.im - n.re) / s};
}

}  // namespace korvanel
