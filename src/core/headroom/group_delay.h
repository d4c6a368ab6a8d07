#pragma once
#include "core/model/frequency_range.h"
#include "core/model/parameter_set.h"

// The group delay of the acoustic output (the sound pressure, through every
// network switched in): -d(phase)/d(omega), in seconds. Computed exactly from
// the derivative of the complex transfer of each block, not from a difference
// of phases: with H = product of the blocks, -d arg H / d omega =
// -Im(H'/H) = -sum of Im(B'/B) over the blocks B.
namespace korvanel {

double GroupDelaySeconds(const ParameterSet& p, const SweepSettings& s, double f);

}  // namespace korvanel
