/*
 * Bundles a parameter form with its settings, limits and curve store, so a test can change them
 * and then call Run to compute the curves afresh.
 */
#pragma once
#include <memory>

#include "core/form/main/memory_fields.h"
#include "core/form/main/parameter_form.h"
#include "core/headroom/headroom_curves.h"
#include "core/model/sweep.h"

namespace korvanel::testing {

// The default design, its sweep and its extra curves.
struct HeadroomDesign {
    ParameterForm form;
    MemoryInputFields fields{form};
    SweepSettings settings;
    Limits limits;
    std::unique_ptr<CurveStore> curves = std::make_unique<CurveStore>();

    HeadroomDesign() { form.WriteDefaults(fields); }
    void Switches(bool compensator, bool low_up, bool zobel) {
        settings.use_compensator = compensator;
        settings.use_low_up = low_up;
        settings.use_zobel = zobel;
    }
    // Order matters: the extra curves build on the swept ones in the same store. The reference
    // returned is valid only as long as this object lives.
    const CurveStore& Run() {
        form.UpdateCompensatorValues();
        SweepCurves(form.Params(), settings, *curves);
        ComputeExtraCurves(form.Params(), settings, limits, *curves);
        return *curves;
    }
    const ParameterSet& P() const { return form.Params(); }
};

}  // namespace korvanel::testing
