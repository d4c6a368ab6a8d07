/*
 * Builds each stage of the chain as a ratio of polynomials in s and evaluates the whole chain at
 * one frequency. BuildChainFunctions composes impedances from the small element helpers, cancels
 * shared factors s with Reduced, and accepts the set only if the stages in use pass Usable.
 * ChainResponseAt then passes one amplitude from stage to stage, skipping those switched out.
 */
#include "core/transient/chain_functions.h"

#include <cmath>

#include "core/model/math_helpers.h"

namespace korvanel {

namespace {

RationalFunction Constant(double r) { return {SPolynomial{r}, SPolynomial{1.0}}; }
// Coefficients run from the constant term upwards, so {0, l} is s times l.
RationalFunction Inductor(double l) { return {SPolynomial{0.0, l}, SPolynomial{1.0}}; }
// A capacitance of 0 is a short circuit, as the sweep has it.
RationalFunction Capacitor(double c) {
    if (c == 0.0) return Constant(0.0);
    return {SPolynomial{1.0}, SPolynomial{0.0, c}};
}

// Cancels the factors s that numerator and denominator share: the circuit's
// series and parallel forms leave them, and each would be a state of its own
// that nothing drives.
RationalFunction Reduced(RationalFunction r) {
    // For (2s + 3s^2) / s, k is 1 and both lists lose their first coefficient, leaving (2 + 3s) /
    // 1.
    const std::size_t k = std::min(r.num.ZeroRoots(), r.den.ZeroRoots());
    if (k == 0 || r.num.IsZero()) return r;
    auto shift = [k](const SPolynomial& p) {
        const std::vector<double>& c = p.Coefficients();
        return SPolynomial(std::vector<double>(c.begin() + static_cast<std::ptrdiff_t>(k), c.end()));
    };
    return {shift(r.num), shift(r.den)};
}

bool Finite(const SPolynomial& p) {
    for (double c : p.Coefficients()) {
        if (!std::isfinite(c)) return false;
    }
    return true;
}

// A division by zero in a parameter shows up here as an infinite or NaN coefficient. Properness
// matters because a numerator of higher degree than its denominator would differentiate the input,
// which a state model cannot express.
bool Usable(const RationalFunction& r) { return r.IsProper() && Finite(r.num) && Finite(r.den); }

}  // namespace

bool BuildChainFunctions(const ParameterSet& p, const SweepSettings& s, ChainFunctions& out, std::string& error) {
    ChainFunctions c;
    c.switches = s;
    c.input_level = p.InputLevel;

    const RationalFunction p_co = Parallel(Constant(p.Rco1) + Capacitor(p.Cco1), Constant(p.Rgy1) + Inductor(p.Lgy));
    // The leading factor makes the gain 1 at high frequencies, where the inductor blocks and the
    // capacitor passes: with Rco2 / Rco1 = 9 the bracket tends to 10 and the factor is 1 / 10.
    c.compensator = (1.0 / (1.0 + p.Rco2 / p.Rco1)) * Reduced(Constant(1.0) + p.Rco2 * Reciprocal(p_co));
    c.low_up = (1.0 / p.Rlu1) * (Constant(p.Rlu2) + Parallel(Capacitor(p.Clu1), Constant(p.Rlu3)));

    const RationalFunction zm_air = Parallel(Reduced(Parallel(Inductor(p.Lcms), Capacitor(p.Cmms))), Constant(p.Rrms));
    const RationalFunction zm = Reduced(Parallel(Reduced(Parallel(zm_air, Inductor(p.Lcbx))), Constant(p.Rrbx)));
    const RationalFunction zs{SPolynomial{p.Re, p.Le}, SPolynomial{1.0}};
    // Zbox = zs + Zm over Zm's denominator.
    const SPolynomial zbox_num = zs.num * zm.den + zm.num;
    // Dividing by Zbox puts Zm's denominator on top; in the velocity it cancels against Zm's own,
    // so both are left over zbox_num.
    c.driver_current = Reduced({zm.den, zbox_num});
    c.velocity = Reduced({(1.0 / p.Bl) * zm.num, zbox_num});
    // Dividing by s would add an integrator, but the inductances in parallel give the velocity a
    // factor s in its numerator, and Reduced cancels the two.
    c.excursion = Reduced({c.velocity.num, c.velocity.den * SPolynomial{0.0, 1.0}});
    c.pressure = Reduced({(1.2 * p.Sd / (2.0 * kPi)) * (c.velocity.num * SPolynomial{0.0, 1.0}), c.velocity.den});

    const RationalFunction z_zobel =
        Parallel(Constant(p.Rzo2) + Capacitor(p.Czo2), Constant(p.Rzo1) + Inductor(p.Lzo1) + Capacitor(p.Czo1));
    c.zobel_current = Reduced(Reciprocal(z_zobel));

    if (!std::isfinite(p.InputLevel)) {
        error = "the input level is not a finite number";
        return false;
    }
    if (s.use_compensator && !Usable(c.compensator)) {
        error = "the compensator has no finite response with these values";
        return false;
    }
    if (s.use_low_up && !Usable(c.low_up)) {
        error = "the Low-Up filter has no finite response with these values";
        return false;
    }
    if (!Usable(c.driver_current) || !Usable(c.velocity) || !Usable(c.excursion) || !Usable(c.pressure)) {
        error = "the driver in its box has no finite time response with these values";
        return false;
    }
    if (s.use_zobel && !Usable(c.zobel_current)) {
        error = "the Zobel network draws no finite current with these values (a capacitor needs a resistance in series)";
        return false;
    }
    // Assigned only after every check has passed, so a failed build leaves the caller's `out` as
    // it was.
    out = std::move(c);
    return true;
}

std::array<std::complex<double>, kChainSignalCount> ChainResponseAt(const ChainFunctions& c, double f) {
    const std::complex<double> s{0.0, 2.0 * kPi * f};
    std::array<std::complex<double>, kChainSignalCount> v{};
    auto at = [&v](ChainSignal k) -> std::complex<double>& { return v[static_cast<std::size_t>(k)]; };
    std::complex<double> x = c.input_level;
    at(ChainSignal::Vin) = x;
    // The right-hand side reads the old x, then the result becomes both the stage's output and the
    // next stage's input. A skipped stage leaves its entry at 0 and x unchanged.
    if (c.switches.use_compensator) x = at(ChainSignal::Vcomp) = c.compensator.At(s) * x;
    if (c.switches.use_low_up) x = at(ChainSignal::Vlowup) = c.low_up.At(s) * x;
    at(ChainSignal::AmpV) = x;
    at(ChainSignal::DriverI) = c.driver_current.At(s) * x;
    at(ChainSignal::AmpI) = at(ChainSignal::DriverI) + (c.switches.use_zobel ? c.zobel_current.At(s) * x : 0.0);
    at(ChainSignal::ConeVelocity) = c.velocity.At(s) * x;
    at(ChainSignal::SpeakerX) = c.excursion.At(s) * x;
    at(ChainSignal::Pressure) = c.pressure.At(s) * x;
    return v;
}

}  // namespace korvanel
