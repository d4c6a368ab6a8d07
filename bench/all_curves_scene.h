#pragma once
#include <memory>

#include "core/form/main/memory_fields.h"
#include "core/form/main/parameter_form.h"
#include "core/graph/plot_curves.h"
#include "core/model/sweep.h"

namespace korvanel::bench {

// What the graph benchmarks draw: the default design swept over the default
// range, all twelve curves shown in their default colours.
struct AllCurvesScene {
    SweepSettings settings;
    std::unique_ptr<CurveStore> curves = std::make_unique<CurveStore>();
    GraphScales scales;
    ShownCurves show{};
    TraceColors colors = DefaultTraceColors();

    AllCurvesScene() {
        ParameterForm form;
        MemoryInputFields fields(form);
        form.WriteDefaults(fields);
        form.UpdateCompensatorValues();
        SweepCurves(form.Params(), settings, *curves);
        show.fill(true);
    }
    void Plot(Canvas& canvas) {
        PlotCurves(canvas, scales, *curves, settings.freq_low, settings.decade_count, show, colors);
    }
};

}  // namespace korvanel::bench
