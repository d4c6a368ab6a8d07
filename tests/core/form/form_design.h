/*
 * Holds a design for tests behind the DesignEditor interface, with a real parameter form and
 * in-memory input fields behind it. Values go in as text through the fields and the design is read
 * from the form's parameters, while sweep settings and limits are kept as given.
 */
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "core/form/common/design_editor.h"
#include "core/form/main/memory_fields.h"
#include "core/form/main/parameter_form.h"

namespace korvanel::testing {

// The design as the main window keeps it: fields typed into the form.
class FormDesign : public DesignEditor {
public:
    ParameterForm form;
    // Bound to form, so it must stay declared after it: members are initialised in declaration
    // order.
    MemoryInputFields fields{form};
    SweepSettings settings;
    int recalculations = 0;
    FormDesign() { form.WriteDefaults(fields); }
    const ParameterSet& Design() const override { return form.Params(); }
    void TypeValuesAndRecalculate(const std::vector<std::pair<InputField, std::string>>& values) override {
        for (const auto& [f, text] : values) fields.WriteText(f, text);
        form.UpdateCompensatorValues();
        ++recalculations;
    }
    const SweepSettings& Settings() const override { return settings; }
    std::string FieldText(InputField f) const override { return fields.Text(f); }
    void SetNetworks(bool compensator, bool low_up) override {
        settings.use_compensator = compensator;
        settings.use_low_up = low_up;
    }
    Limits limits;
    const Limits& DesignLimits() const override { return limits; }
    void SetLimits(const Limits& l) override { limits = l; }
};

}  // namespace korvanel::testing
