/*
 * Factors each block's numerator and denominator numerically and lists the roots as frequencies,
 * with a Q for complex pairs. Roots finds them as eigenvalues; Add folds conjugates, sorts and
 * appends. Add runs once per polynomial, so sorting never mixes blocks, or poles with zeros.
 */
#include "core/transient/pole_zero.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>

#include "core/model/math_helpers.h"

namespace korvanel {

namespace {

// The roots of p by the eigenvalues of its companion matrix, in s / w for a
// well-scaled matrix; the roots at s = 0 exactly as they are.
std::vector<std::complex<double>> Roots(const SPolynomial& p) {
    std::vector<std::complex<double>> roots(p.ZeroRoots(), 0.0);
    const std::vector<double>& all = p.Coefficients();
    const std::vector<double> c(all.begin() + static_cast<std::ptrdiff_t>(p.ZeroRoots()), all.end());
    const int n = static_cast<int>(c.size()) - 1;
    if (n <= 0) return roots;
    // The product of the nonzero roots is |c[0] / c[n]| in size, so w is their geometric mean
    // magnitude. Roots -10 and -1000 give c = {10000, 1010, 1} and w = 100; the first row becomes
    // -10.1, -1, whose eigenvalues -0.1 and -10 scale back by w.
    const double w = std::pow(std::abs(c[0] / c[static_cast<std::size_t>(n)]), 1.0 / n);
    Eigen::MatrixXd m = Eigen::MatrixXd::Zero(n, n);
    for (int k = 0; k < n; ++k) {
        m(0, k) = -c[static_cast<std::size_t>(n - 1 - k)] * std::pow(w, n - 1 - k) / (c[static_cast<std::size_t>(n)] * std::pow(w, n));
        if (k + 1 < n) m(k + 1, k) = 1.0;
    }
    const Eigen::VectorXcd e = Eigen::EigenSolver<Eigen::MatrixXd>(m, false).eigenvalues();
    for (int k = 0; k < n; ++k) roots.push_back(w * e(k));
    return roots;
}

void Add(std::string_view block, bool pole, const SPolynomial& p, std::vector<PoleZero>& out) {
    std::vector<PoleZero> found;
    for (const std::complex<double>& r : Roots(p)) {
        // A pair appears as both conjugates: the one above the axis stands for it.
        const bool complex = std::abs(r.imag()) > 1e-9 * std::abs(r);
        // The tolerance is relative, so rounding in the eigenvalues does not turn a real root into
        // a pair.
        if (complex && r.imag() < 0.0) continue;
        PoleZero z{block, pole, std::abs(r) / (2.0 * kPi), complex, 0.0};
        // For s^2 + 100 s + 10000, |r| = 100 and Re r = -50, so Q = 1. A root in the right half
        // plane gets a negative Q.
        if (complex) z.q = std::abs(r) / (-2.0 * r.real());
        found.push_back(z);
    }
    std::sort(found.begin(), found.end(), [](const PoleZero& a, const PoleZero& b) { return a.freq < b.freq; });
    out.insert(out.end(), found.begin(), found.end());
}

}  // namespace

std::vector<PoleZero> AcousticPolesAndZeros(const ChainFunctions& c) {
    std::vector<PoleZero> out;
    Add("box", true, c.pressure.den, out);
    Add("box", false, c.pressure.num, out);
    if (c.switches.use_compensator) {
        Add("compensator", true, c.compensator.den, out);
        Add("compensator", false, c.compensator.num, out);
    }
    if (c.switches.use_low_up) {
        Add("lowup", true, c.low_up.den, out);
        Add("lowup", false, c.low_up.num, out);
    }
    return out;
}

}  // namespace korvanel
