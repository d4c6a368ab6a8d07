/*
 * Keeps a design editor's state in memory: tests fill the public fields that the getters return,
 * run code that edits through DesignEditor, then read back what it left.
 */
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "core/form/common/design_editor.h"

// A design that records what the fit types into it.
namespace korvanel::testing {

class RecordingDesign : public DesignEditor {
public:
    ParameterSet design;
    std::vector<std::pair<InputField, std::string>> typed;
    // Counts SetLimits and TypeValuesAndRecalculate calls; SetNetworks leaves it alone.
    int recalculations = 0;
    SweepSettings settings;
    Limits limits;
    const Limits& DesignLimits() const override { return limits; }
    void SetLimits(const Limits& l) override {
        limits = l;
        ++recalculations;
    }
    const ParameterSet& Design() const override { return design; }
    const SweepSettings& Settings() const override { return settings; }
    std::string FieldText(InputField) const override { return ""; }
    void SetNetworks(bool compensator, bool low_up) override {
        settings.use_compensator = compensator;
        settings.use_low_up = low_up;
    }
    // Replaces the previous batch rather than adding to it, and leaves design unchanged, so a test
    // sees just the last call's values.
    void TypeValuesAndRecalculate(const std::vector<std::pair<InputField, std::string>>& values) override {
        typed = values;
        ++recalculations;
    }
};

}  // namespace korvanel::testing
