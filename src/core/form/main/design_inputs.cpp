/*
 * Captures what a curve computation starts from and compares two captures.
 */
#include "core/form/main/design_inputs.h"

#include <cstring>

namespace korvanel {

DesignInputs InputsOf(const ParameterSet& params, const SweepSettings& settings) {
    DesignInputs d;
    for (const InputFieldInfo& info : InputFields()) d.values[static_cast<std::size_t>(info.id)] = params.Input(info.id);
    d.settings = settings;
    return d;
}

bool SameDesign(const DesignInputs& a, const DesignInputs& b) {
    const SweepSettings &s = a.settings, &t = b.settings;
    // Only the input values are compared as bytes; the settings use ==, so a NaN start frequency
    // would never match, even against itself.
    return std::memcmp(a.values.data(), b.values.data(), sizeof(double) * a.values.size()) == 0 &&
           s.freq_low == t.freq_low && s.decade_count == t.decade_count && s.use_compensator == t.use_compensator &&
           s.use_low_up == t.use_low_up && s.use_zobel == t.use_zobel;
}

}  // namespace korvanel
