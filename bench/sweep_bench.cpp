#include <benchmark/benchmark.h>

#include <memory>

#include "core/form/memory_fields.h"
#include "core/form/parameter_form.h"
#include "core/headroom/headroom_curves.h"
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

// The same with the headroom curves as the program computes them after every
// sweep, with every limit set: what they add is the difference to the one
// above (at most a fifth of it).
void BM_ComputeCurvesWithHeadroom(benchmark::State& state) {
    using namespace korvanel;
    ParameterForm form;
    MemoryInputFields fields(form);
    form.WriteDefaults(fields);
    SweepSettings s;
    s.use_compensator = s.use_low_up = s.use_zobel = true;
    Limits limits;
    limits[Limit::Xmax] = 5;
    limits[Limit::Vamp] = 40;
    limits[Limit::Iamp] = 10;
    limits[Limit::Pe] = 100;
    limits[Limit::Vline] = 10;
    auto curves = std::make_unique<CurveStore>();
    auto sweeper = std::make_unique<Sweeper>();
    const bool sweep = state.range(0) != 0;
    form.UpdateCompensatorValues();
    sweeper->Sweep(form.Params(), s, *curves);
    for (auto _ : state) {
        form.UpdateCompensatorValues();
        if (sweep) sweeper->Sweep(form.Params(), s, *curves);
        ComputeExtraCurves(form.Params(), s, limits, sweeper->Frequencies(), *curves);
        benchmark::DoNotOptimize(curves->extra.amplitude[0][500]);
    }
}
// 1: the sweep and the headroom curves; 0: the headroom curves alone.
BENCHMARK(BM_ComputeCurvesWithHeadroom)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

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
