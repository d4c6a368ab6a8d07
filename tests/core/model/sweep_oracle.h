#pragma once
#include "core/model/curve_store.h"
#include "core/model/frequency_range.h"
#include "core/model/parameter_set.h"

namespace korvanel::testing {

// The sweep as the model's formulas read, one point at a time with the scalar
// helpers and std::atan2: the reference that the fast sweep must reproduce.
void OracleSweepCurves(const ParameterSet& p, const SweepSettings& s, CurveStore& out);

}  // namespace korvanel::testing
