#pragma once
#include <string>
#include <utility>
#include <vector>

#include "core/model/frequency_range.h"
#include "core/model/limits.h"
#include "core/model/parameter_set.h"

namespace korvanel {

// The design as the main window holds it, for the fit to read and to change.
class DesignEditor {
public:
    virtual ~DesignEditor() = default;
    virtual const ParameterSet& Design() const = 0;
    // Types each text into its field, as a user would, so every derived
    // value follows; then recalculates and redraws.
    virtual void TypeValuesAndRecalculate(const std::vector<std::pair<InputField, std::string>>& values) = 0;
    // The range and switches the curves are computed with.
    virtual const SweepSettings& Settings() const = 0;
    // A field's text as it stands.
    virtual std::string FieldText(InputField f) const = 0;
    // Ticks or clears "Use Compensator" and "Use Low-Up" as a user would;
    // each change recalculates.
    virtual void SetNetworks(bool compensator, bool low_up) = 0;
    // The design's limits (Xmax, Vamp, ...), kept with it as its input level is.
    virtual const Limits& DesignLimits() const = 0;
    // Replaces the limits, then recalculates and redraws.
    virtual void SetLimits(const Limits& limits) = 0;
};

}  // namespace korvanel
