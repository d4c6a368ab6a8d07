#include "core/headroom/group_delay.h"

#include <limits>

#include "core/model/math_helpers.h"

namespace korvanel {

namespace {

Polynomial Times(const Polynomial& a, const Polynomial& b) {
    Polynomial r{};
    for (std::size_t i = 0; i < r.size(); ++i) {
        for (std::size_t j = 0; i + j < r.size(); ++j) r[i + j] += a[i] * b[j];
    }
    return r;
}

Polynomial Plus(const Polynomial& a, const Polynomial& b) {
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2], a[3] + b[3]};
}

Polynomial Scaled(double k, const Polynomial& a) { return {k * a[0], k * a[1], k * a[2], k * a[3]}; }

}  // namespace

GroupDelayModel::GroupDelayModel(const ParameterSet& p, const SweepSettings& s) {
    // Driver in its box. Zm / (Re + s Le + Zm) = 1 / (Y (Re + s Le) + 1) with
    // Y = 1/Zm; times s L: s L / ((L C s^2 + (L/R) s + 1)(Le s + Re) + L s).
    // The numerator s L and the factor f add no phase slope.
    const double l = ParallelReal(p.Lcms, p.Lcbx);
    const double g = 1.0 / p.Rrms + 1.0 / p.Rrbx;  // 1/R, 0 for open resistors
    silent_ = p.Cmms == 0.0 || l == 0.0;           // a shorted branch passes nothing
    const Polynomial motional{1.0, l * g, l * p.Cmms, 0.0};
    const Polynomial den = Plus(Times(motional, {p.Re, p.Le, 0.0, 0.0}), {0.0, l, 0.0, 0.0});
    Add({1.0, 0.0, 0.0, 0.0}, den);

    if (s.use_compensator) {
        // 1 + Rco2 (1/Z1 + 1/Z2) with Z1 = n1/d1, Z2 = n2:
        // (n1 n2 + Rco2 (d1 n2 + n1)) / (n1 n2).
        const bool shorted = p.Cco1 == 0.0;
        const Polynomial n1 = shorted ? Polynomial{p.Rco1, 0, 0, 0} : Polynomial{1.0, p.Rco1 * p.Cco1, 0, 0};
        const Polynomial d1 = shorted ? Polynomial{1.0, 0, 0, 0} : Polynomial{0.0, p.Cco1, 0, 0};
        const Polynomial n2{p.Rgy1, p.Lgy, 0, 0};
        const Polynomial both = Times(n1, n2);
        Add(Plus(both, Scaled(p.Rco2, Plus(Times(d1, n2), n1))), both);
    }
    if (s.use_low_up) {
        // Rlu2 + Rlu3 / (1 + s Rlu3 Clu1); a shorted capacitor leaves Rlu2.
        if (p.Clu1 != 0.0) {
            const Polynomial d{1.0, p.Rlu3 * p.Clu1, 0, 0};
            Add(Plus(Scaled(p.Rlu2, d), {p.Rlu3, 0, 0, 0}), d);
        }
    }
}

void GroupDelayModel::Add(const Polynomial& numerator, const Polynomial& denominator) {
    // -d arg(N/D) / dw = slope of D - slope of N; a constant adds no slope.
    auto keep = [this](const Polynomial& c, double sign) {
        if (c[1] == 0.0 && c[2] == 0.0 && c[3] == 0.0) return;
        poly_[count_] = c;
        sign_[count_] = sign;
        ++count_;
    };
    keep(denominator, 1.0);
    keep(numerator, -1.0);
}

double GroupDelayModel::Seconds(double w) const {
    if (silent_) return std::numeric_limits<double>::quiet_NaN();
    double tau = 0.0;
    for (std::size_t k = 0; k < count_; ++k) tau += sign_[k] * PhaseSlope(poly_[k], w);
    return tau;
}

double GroupDelaySeconds(const ParameterSet& p, const SweepSettings& s, double f) {
    return GroupDelayModel(p, s).Seconds(2.0 * kPi * f);
}

}  // namespace korvanel
