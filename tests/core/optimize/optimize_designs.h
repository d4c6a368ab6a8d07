#pragma once
#include <memory>

#include "core/form/main/memory_fields.h"
#include "core/form/main/parameter_form.h"
#include "core/model/frequency_grid.h"
#include "core/model/sweep.h"
#include "core/optimize/optimize_target.h"

// The designs the optimiser's tests start from and the targets they know
// the answer to.
namespace korvanel::testing {

// The form's defaults, typed as a user types them.
inline ParameterSet DefaultDesign() {
    ParameterForm form;
    MemoryInputFields fields(form);
    form.WriteDefaults(fields);
    return form.Params();
}

// The design's own Spl over the sweep, as a file target: reachable exactly.
inline OptimizeTarget OwnResponse(const ParameterSet& design, const SweepSettings& settings) {
    auto curves = std::make_unique<CurveStore>();
    SweepCurves(design, settings, *curves);
    OptimizeTarget t;
    t.from_file = true;
    for (std::size_t i = 0; i < kSweepPoints; ++i) {
        t.freq.push_back(SweepFrequency(settings.freq_low, settings.decade_count, static_cast<int>(i)));
        t.level_db.push_back(curves->Amp(Curve::Spl)[i]);
    }
    return t;
}

}  // namespace korvanel::testing
