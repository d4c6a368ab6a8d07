#include <benchmark/benchmark.h>

#include <memory>

#include "core/form/memory_fields.h"
#include "core/form/parameter_form.h"
#include "core/model/sweep.h"

namespace {

// One ComputeCurves of the default design with every network switched in,
// through a Sweeper kept between sweeps as the program keeps it.
void BM_ComputeCurvesAllSwitches(benchmark::State& state) {
    using namespace korvanel;
    ParameterForm form;
    MemoryInputFields fields(form);
    form.WriteDefaults(fields);
    SweepSettings s;
    s.use_compensator = s.use_low_up = s.use_zobel = true;
    auto curves = std::make_unique<CurveStore>();
    auto sweeper = std::make_unique<Sweeper>();
    for (auto _ : state) {
        form.UpdateCompensatorValues();
        sweeper->Sweep(form.Params(), s, *curves);
        benchmark::DoNotOptimize(curves->amplitude[0][500]);
    }
}
BENCHMARK(BM_ComputeCurvesAllSwitches)->Unit(benchmark::kMicrosecond);

// The same through SweepCurves, which computes the frequency grid each time.
void BM_SweepCurvesOneOff(benchmark::State& state) {
    using namespace korvanel;
    ParameterForm form;
    MemoryInputFields fields(form);
    form.WriteDefaults(fields);
    SweepSettings s;
    s.use_compensator = s.use_low_up = s.use_zobel = true;
    auto curves = std::make_unique<CurveStore>();
    for (auto _ : state) {
        form.UpdateCompensatorValues();
        SweepCurves(form.Params(), s, *curves);
        benchmark::DoNotOptimize(curves->amplitude[0][500]);
    }
}
BENCHMARK(BM_SweepCurvesOneOff)->Unit(benchmark::kMicrosecond);

}  // namespace
