#pragma once
#include <cstdint>
#include <ostream>

#include "core/model/curve_store.h"

namespace korvanel {

// One header line, then 1001 rows: index, frequency and the 24 stored values
// in curve order, amplitude before phase, 17 significant digits each.
void WriteCurvesCsv(std::ostream& out, const CurveStore& curves, std::int32_t freq_low, std::int32_t decade_count);

}  // namespace korvanel
