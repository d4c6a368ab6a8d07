#pragma once
#include <complex>
#include <cstddef>
#include <vector>

// A polynomial in the Laplace variable s with real coefficients, c[0] + c[1] s
// + ..., which the chain's transfer functions are ratios of. Trailing zero
// coefficients are dropped, so the degree is the true one.
namespace korvanel {

class SPolynomial {
public:
    SPolynomial() = default;
    SPolynomial(std::initializer_list<double> c);
    explicit SPolynomial(std::vector<double> c);

    const std::vector<double>& Coefficients() const { return c_; }
    double operator[](std::size_t k) const { return k < c_.size() ? c_[k] : 0.0; }
    // -1 for the zero polynomial.
    int Degree() const { return static_cast<int>(c_.size()) - 1; }
    bool IsZero() const { return c_.empty(); }
    // How many of the lowest coefficients are exactly zero: the roots at s = 0.
    std::size_t ZeroRoots() const;

    std::complex<double> At(std::complex<double> s) const;
    // The coefficients of P(w s), c[k] w^k: the polynomial in s / w.
    SPolynomial ScaledBy(double w) const;

    friend SPolynomial operator+(const SPolynomial& a, const SPolynomial& b);
    friend SPolynomial operator*(const SPolynomial& a, const SPolynomial& b);
    friend SPolynomial operator*(double k, const SPolynomial& a);

private:
    void Trim();
    std::vector<double> c_;
};

// N(s) / D(s).
struct RationalFunction {
    SPolynomial num;
    SPolynomial den;

    std::complex<double> At(std::complex<double> s) const { return num.At(s) / den.At(s); }
    // No more zeros than poles: a finite response to a step.
    bool IsProper() const { return !den.IsZero() && num.Degree() <= den.Degree(); }
};

RationalFunction operator*(const RationalFunction& a, const RationalFunction& b);
RationalFunction operator*(double k, const RationalFunction& a);
RationalFunction operator+(const RationalFunction& a, const RationalFunction& b);
// 1 / a.
RationalFunction Reciprocal(const RationalFunction& a);
// a b / (a + b), two impedances side by side.
RationalFunction Parallel(const RationalFunction& a, const RationalFunction& b);

}  // namespace korvanel
