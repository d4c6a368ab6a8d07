#pragma once
#include <array>
#include <cstddef>

#include "core/model/frequency_range.h"
#include "core/model/math_helpers.h"
#include "core/model/parameter_set.h"

// The group delay of the acoustic output (the sound pressure, through every
// network switched in): -d(phase)/d(omega), in seconds.
//
// Each block of the chain is a ratio of polynomials in s = j omega with real
// coefficients, and for a polynomial P(j omega) = A(omega) + j B(omega) the
// derivative of its phase is exact in closed form:
//   d arg P / d omega = (A B' - B A') / (A^2 + B^2)
// so the delay is the sum of that over the denominators less the sum over
// the numerators: no difference of wrapped phases, no step size.
//
// The blocks follow the sweep's circuit, with its convention that a
// capacitance of 0 is a short circuit:
//   driver in its box  p ~ f Zm / (Re + s Le + Zm), Zm = 1 / (s C + 1/(s L) + 1/R),
//                      C = Cmms, L = Lcms || Lcbx, R = Rrms || Rrbx
//   compensator        1 + Rco2 / ((Rco1 + 1/(s Cco1)) || (Rgy1 + s Lgy))
//   Low-Up filter      Rlu2 + (1/(s Clu1)) || Rlu3
// (the Zobel network only loads the amplifier, which is a voltage source).
namespace korvanel {

// Real coefficients c[0] + c[1] s + c[2] s^2 + c[3] s^3.
using Polynomial = std::array<double, 4>;

class GroupDelayModel {
public:
    GroupDelayModel(const ParameterSet& p, const SweepSettings& s);
    // At angular frequency w (rad/s); NaN where the design passes no sound.
    double Seconds(double w) const;
    // In milliseconds at each frequency f[i] (Hz), polynomial by polynomial
    // over all points, which lets the compiler run the points side by side.
    template <std::size_t N>
    void Milliseconds(const std::array<double, N>& f, std::array<double, N>& out) const;

private:
    void Add(const Polynomial& numerator, const Polynomial& denominator);

    // The delay is the sum of sign * PhaseSlope over these: +1 for a
    // denominator, -1 for a numerator; constant polynomials are left out.
    std::array<Polynomial, 6> poly_{};
    std::array<double, 6> sign_{};
    std::size_t count_ = 0;
    bool silent_ = false;  // the driver's branch is shorted: no output, no phase
};

// d arg P(j w) / d w.
inline double PhaseSlope(const Polynomial& c, double w) {
    const double w2 = w * w;
    const double a = c[0] - c[2] * w2;
    const double b = (c[1] - c[3] * w2) * w;
    const double da = -2.0 * c[2] * w;
    const double db = c[1] - 3.0 * c[3] * w2;
    return (a * db - b * da) / (a * a + b * b);
}

template <std::size_t N>
void GroupDelayModel::Milliseconds(const std::array<double, N>& f, std::array<double, N>& out) const {
    if (silent_) {
        out.fill(Seconds(0.0));
        return;
    }
    out.fill(0.0);
    for (std::size_t k = 0; k < count_; ++k) {
        const Polynomial c = poly_[k];
        const double sign = sign_[k];
        for (std::size_t i = 0; i < N; ++i) out[i] += sign * PhaseSlope(c, 2.0 * kPi * f[i]);
    }
    for (std::size_t i = 0; i < N; ++i) out[i] *= 1000.0;
}

// One point, for callers that need no curve.
double GroupDelaySeconds(const ParameterSet& p, const SweepSettings& s, double f);

}  // namespace korvanel
