#pragma once
#include <string_view>
#include <vector>

#include "core/transient/chain_functions.h"

// The poles and zeros of the acoustic output, block by block (the driver in
// its box, the compensator, the Low-Up filter), as the alignment the
// networks make reads: a complex pair as its frequency and Q, a real root as
// its frequency alone.
namespace korvanel {

struct PoleZero {
    std::string_view block;  // "box", "compensator", "lowup"
    bool pole = true;        // else a zero
    double freq = 0.0;       // Hz: |root| / (2 pi)
    bool pair = false;       // a complex pair, listed once
    double q = 0.0;          // a pair's |root| / (-2 Re root)
};

// The blocks in the chain's order of the switches; within a block the poles,
// then the zeros, each by rising frequency.
std::vector<PoleZero> AcousticPolesAndZeros(const ChainFunctions& c);

}  // namespace korvanel
