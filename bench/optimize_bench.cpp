#include <benchmark/benchmark.h>

#include <string>

#include "core/form/main/memory_fields.h"
#include "core/form/main/parameter_form.h"
#include "core/optimize/network_optimizer.h"

// The compensator's five values optimised over two decades for the default
// target, rounded to E24: the run the optimise button starts.
namespace {

void BM_OptimizeCompensator(benchmark::State& state) {
    using namespace korvanel;
    ParameterForm form;
    MemoryInputFields fields(form);
    form.WriteDefaults(fields);
    OptimizeRequest r;
    r.design = form.Params();
    r.settings = SettingsForRange(kDefaultRangeIndex, true, false, false);
    r.target = DefaultTarget(r.design);
    r.band_low = 5.0;
    r.band_high = 500.0;
    r.free = {InputField::Rco1, InputField::Rco2, InputField::Cco1, InputField::Rgy1, InputField::Cgy};
    r.series = ESeries::E24;
    OptimizeResult out;
    std::string error;
    for (auto _ : state) {
        if (!OptimizeNetworks(r, out, error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(out.result.rms_dev);
    }
}
BENCHMARK(BM_OptimizeCompensator)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
