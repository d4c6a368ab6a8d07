#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>
#include <string>

#include "core/form/memory_fields.h"
#include "core/form/parameter_form.h"
#include "core/headroom/headroom_curves.h"
#include "core/model/sweep.h"
#include "core/variation/step_family.h"

// A step family of 20 against the one sweep it repeats: the family should
// take at most 25 times the sweep (sweeps, headroom curves and copies of the
// design included).
namespace {

// The fastest of the repetitions: on a machine shared with other work, the
// least disturbed one.
double Fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

struct Scene {
    korvanel::ParameterForm form;
    korvanel::MemoryInputFields fields{form};
    korvanel::SweepSettings settings;
    korvanel::Limits limits;
    Scene() {
        form.WriteDefaults(fields);
        form.UpdateCompensatorValues();
        settings.use_compensator = settings.use_low_up = settings.use_zobel = true;
        limits[korvanel::Limit::Xmax] = 5;
        limits[korvanel::Limit::Vamp] = 40;
    }
};

// One sweep with its headroom curves, as the program computes the live design.
void BM_OneSweep(benchmark::State& state) {
    using namespace korvanel;
    auto scene = std::make_unique<Scene>();
    auto curves = std::make_unique<CurveStore>();
    Sweeper sweeper;
    for (auto _ : state) {
        sweeper.Sweep(scene->form.Params(), scene->settings, *curves);
        ComputeExtraCurves(scene->form.Params(), scene->settings, scene->limits, sweeper.Frequencies(), *curves);
        benchmark::DoNotOptimize(curves->amplitude[0][500]);
    }
}
BENCHMARK(BM_OneSweep)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);

// Vbx stepped from 20 to 80 dm3 in 20 steps, the family kept between runs as a window would keep it.
void BM_StepFamily20(benchmark::State& state) {
    using namespace korvanel;
    auto scene = std::make_unique<Scene>();
    StepRequest request;
    FindStepTarget("Vbx", request.target);
    request.from = 20;
    request.to = 80;
    request.count = 20;
    StepFamily family;
    std::string error;
    for (auto _ : state) {
        ComputeStepFamily(request, scene->form.Params(), scene->limits, scene->settings, family, error);
        benchmark::DoNotOptimize(family.steps.back().amplitude[0][500]);
    }
}
BENCHMARK(BM_StepFamily20)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);

}  // namespace
