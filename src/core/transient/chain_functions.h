#pragma once
#include <array>
#include <complex>
#include <string>

#include "core/model/frequency_range.h"
#include "core/model/parameter_set.h"
#include "core/transient/chain_signals.h"
#include "core/transient/s_polynomial.h"

// The chain as transfer functions, ratios of polynomials in s, built from the
// very circuit the sweep evaluates (sweep_kernel.h), with its convention
// that a capacitance of 0 is a short circuit:
//   compensator  (1 + Rco2 / ((Rco1 + 1/(s Cco1)) || (Rgy1 + s Lgy))) / (1 + Rco2 / Rco1)
//   Low-Up       (Rlu2 + (1/(s Clu1)) || Rlu3) / Rlu1
//   driver       Zm = ((s Lcms || 1/(s Cmms)) || Rrms || s Lcbx || Rrbx), Zbox = Re + s Le + Zm:
//                driver current 1 / Zbox, cone velocity Zm / (Zbox Bl), excursion that / s,
//                pressure 1.2 Sd s (velocity) / (2 pi): the Spl curve's 1.2 f Sd |v| in time
//   Zobel        1 / ((Rzo2 + 1/(s Czo2)) || (Rzo1 + s Lzo1 + 1/(s Czo1)))
// The stages drive one another as ideal buffers and the amplifier is an
// ideal voltage source, so each block's function multiplies the one before.
namespace korvanel {

struct ChainFunctions {
    SweepSettings switches;
    double input_level = 0.0;  // V: the input's full scale
    RationalFunction compensator;     // Vcomp / its input
    RationalFunction low_up;          // Vlowup / its input
    // Per volt of the amplifier's output:
    RationalFunction driver_current;  // A
    RationalFunction zobel_current;   // A
    RationalFunction velocity;        // m/s
    RationalFunction excursion;       // m
    RationalFunction pressure;        // Pa at 1 m
};

// False with a one-line reason when the design has no finite time
// response (a shorted branch, a capacitor across the amplifier with no
// resistance in series, a value that is not a finite number).
bool BuildChainFunctions(const ParameterSet& p, const SweepSettings& s, ChainFunctions& out, std::string& error);

// Every signal's complex amplitude for a sine of InputLevel at frequency f
// (Hz) at the input; a stage switched out gives 0.
std::array<std::complex<double>, kChainSignalCount> ChainResponseAt(const ChainFunctions& c, double f);

}  // namespace korvanel
