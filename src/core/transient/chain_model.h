#pragma once
#include <array>
#include <cstddef>
#include <vector>

#include "core/transient/chain_functions.h"

// The chain in state-space form, dx/dt = A x + B u, each signal y = C x + D u,
// with u the input in units of its full scale (Vin = InputLevel u). Built block
// by block as the chain runs, each block in controllable canonical form of
// its own transfer function in s / w_b, w_b the block's natural frequency:
// the Low-Up's poles lie a few hertz, the voice coil's a few hundred, and a
// common scale would leave the coefficients of one of them badly conditioned.
namespace korvanel {

struct ChainModel {
    std::size_t n = 0;                // states
    std::vector<double> a;            // n x n, row by row
    std::vector<double> b;            // n
    std::array<bool, kChainSignalCount> present{};
    std::array<std::vector<double>, kChainSignalCount> c;  // n each
    std::array<double, kChainSignalCount> d{};
};

ChainModel BuildChainModel(const ChainFunctions& f);

// One sample period of the model, exact for an input of a given shape
// between the samples: x[k+1] = Phi x[k] + G0 w0 + G1 w1.
// The chain is a cascade, so Phi is block lower triangular: `lo` and `hi`
// bound each row's nonzero entries, and a step skips only exact zeros.
struct ChainStep {
    std::size_t n = 0;
    std::vector<double> phi;  // n x n
    std::vector<double> g0, g1;
    std::vector<std::size_t> lo, hi;  // row i: phi[i n + j] is 0 for j < lo[i] and j >= hi[i]
};

// The input linear from u[k] to u[k+1] over h seconds: w0 = u[k], w1 = u[k+1] - u[k].
ChainStep LinearInputStep(const ChainModel& m, double h);
// The input sin(omega t) over h seconds from t[k]: w0 = sin(omega t[k]), w1 = cos(omega t[k]).
ChainStep SineInputStep(const ChainModel& m, double h, double omega);

}  // namespace korvanel
