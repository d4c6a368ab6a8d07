#pragma once
#include "curve_store.h"
#include "frequency_range.h"
#include "parameter_set.h"

namespace korvanel {

// Sweeps 1001 log-spaced frequencies from settings.freq_low over
// settings.decade_count decades and overwrites all 24 arrays of `out`. Reads
// the stored Lgy as it is; the caller refreshes it first. Allocates nothing.
void SweepCurves(const ParameterSet& p, const SweepSettings& settings, CurveStore& out);

// Frequency of sweep point i.
double SweepFrequency(std::int32_t freq_low, std::int32_t decade_count, int i);

}  // namespace korvanel
