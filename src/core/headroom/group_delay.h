#pragma once
#include <array>
#include <cstddef>

#include "core/model/frequency_range.h"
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

private:
    void Add(const Polynomial& numerator, const Polynomial& denominator);

    std::array<Polynomial, 3> num_{}, den_{};
    std::size_t count_ = 0;
    bool silent_ = false;  // the driver's branch is shorted: no output, no phase
};

// d arg P(j w) / d w.
double PhaseSlope(const Polynomial& c, double w);

// One point, for callers that need no curve.
double GroupDelaySeconds(const ParameterSet& p, const SweepSettings& s, double f);

}  // namespace korvanel
