#pragma once
#include "core/curve_store.h"
#include "core/frequency_range.h"
#include "core/parameter_set.h"

namespace korvanel::testing {

// The sweep as the model's formulas read, one point at a time with the scalar
// helpers and std::atan2: the reference that the fast sweep must reproduce.
void OracleSweepCurves(const ParameterSet& p, const SweepSettings& s, CurveStore& out);

}  // namespace korvanel::testing
