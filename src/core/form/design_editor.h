#pragma once
#include <string>
#include <utility>
#include <vector>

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
};

}  // namespace korvanel
