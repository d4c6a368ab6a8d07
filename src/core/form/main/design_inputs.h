#pragma once
#include <array>

#include "core/model/frequency_range.h"
#include "core/model/parameter_set.h"

// What a computation of the curves starts from: the 25 inputs, the switches
// and the range. Two equal ones give the same curves, so the graph can tell
// whether the curves it shows still belong to the design in the fields.
namespace korvanel {

struct DesignInputs {
    std::array<double, kInputFieldCount> values{};
    SweepSettings settings{};
};

DesignInputs InputsOf(const ParameterSet& params, const SweepSettings& settings);

// Equal value for value, bit for bit: a NaN typed back is the same NaN, and
// -0 is not 0 (a division by either goes another way).
bool SameDesign(const DesignInputs& a, const DesignInputs& b);

}  // namespace korvanel
