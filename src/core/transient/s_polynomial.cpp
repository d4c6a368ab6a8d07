/*
 * Polynomial and rational arithmetic on coefficient vectors, lowest power first. Results pass
 * through a constructor that trims them, so the last stored coefficient is nonzero and Degree can
 * be read from the size. Rational operations do not cancel common factors, so degrees grow with
 * each one.
 */
#include "core/transient/s_polynomial.h"

#include <utility>

namespace korvanel {

SPolynomial::SPolynomial(std::initializer_list<double> c) : c_(c) { Trim(); }
SPolynomial::SPolynomial(std::vector<double> c) : c_(std::move(c)) { Trim(); }

// The test is for exact zero: a tiny rounding residue still counts towards the degree.
void SPolynomial::Trim() {
    while (!c_.empty() && c_.back() == 0.0) c_.pop_back();
}

// The zero polynomial gives 0, as it stores no coefficients.
std::size_t SPolynomial::ZeroRoots() const {
    std::size_t k = 0;
    while (k < c_.size() && c_[k] == 0.0) ++k;
    return k;
}

std::complex<double> SPolynomial::At(std::complex<double> s) const {
    std::complex<double> v = 0.0;
    // Horner's rule from the highest power: 1 + 2s + 3s^2 at s = 2 runs 3, 8, 17.
    for (std::size_t k = c_.size(); k-- > 0;) v = v * s + c_[k];
    return v;
}

SPolynomial SPolynomial::ScaledBy(double w) const {
    std::vector<double> c = c_;
    double power = 1.0;
    for (double& v : c) {
        v *= power;
        power *= w;
    }
    return SPolynomial(std::move(c));
}

SPolynomial operator+(const SPolynomial& a, const SPolynomial& b) {
    std::vector<double> c(std::max(a.c_.size(), b.c_.size()), 0.0);
    for (std::size_t k = 0; k < c.size(); ++k) c[k] = a[k] + b[k];
    return SPolynomial(std::move(c));
}

SPolynomial operator*(const SPolynomial& a, const SPolynomial& b) {
    // Without this, two empty vectors would make the size below wrap around.
    if (a.IsZero() || b.IsZero()) return {};
    std::vector<double> c(a.c_.size() + b.c_.size() - 1, 0.0);
    for (std::size_t i = 0; i < a.c_.size(); ++i) {
        for (std::size_t j = 0; j < b.c_.size(); ++j) c[i + j] += a.c_[i] * b.c_[j];
    }
    return SPolynomial(std::move(c));
}

SPolynomial operator*(double k, const SPolynomial& a) {
    std::vector<double> c = a.c_;
    for (double& v : c) v *= k;
    return SPolynomial(std::move(c));
}

RationalFunction operator*(const RationalFunction& a, const RationalFunction& b) {
    return {a.num * b.num, a.den * b.den};
}

RationalFunction operator*(double k, const RationalFunction& a) { return {k * a.num, a.den}; }

RationalFunction operator+(const RationalFunction& a, const RationalFunction& b) {
    // 1/(s+1) + 1/(s+1) becomes (2 + 2s)/(s+1)^2, with the shared factor kept.
    return {a.num * b.den + b.num * a.den, a.den * b.den};
}

RationalFunction Reciprocal(const RationalFunction& a) { return {a.den, a.num}; }

RationalFunction Parallel(const RationalFunction& a, const RationalFunction& b) {
    // (na/da)(nb/db) / ((na db + nb da)/(da db)) = na nb / (na db + nb da)
    return {a.num * b.num, a.num * b.den + b.num * a.den};
}

}  // namespace korvanel
