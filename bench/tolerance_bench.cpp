#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <vector>

#include "core/form/main/memory_fields.h"
#include "core/form/main/parameter_form.h"
#include "core/model/sweep.h"
#include "core/variation/tolerance_analysis.h"

namespace {

// The fastest of the repetitions: on a machine shared with other work, the
// least disturbed one.
double Fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

korvanel::ToleranceRequest AllNetworks(std::size_t samples) {
    using namespace korvanel;
    ParameterForm form;
    MemoryInputFields fields(form);
    form.WriteDefaults(fields);
    ToleranceRequest r;
    r.design = form.Params();
    r.settings.use_compensator = r.settings.use_low_up = r.settings.use_zobel = true;
    r.table.UseDriverSpreads();
    r.samples = samples;
    r.curves = {Curve::Spl};
    r.yield_db = 1.0;
    r.band_low = 20;
    r.band_high = 200;
    return r;
}

// One sweep with every network in: 1000 of them are what the tolerance run
// below would cost on one core with nothing else to do.
void BM_OneSweep(benchmark::State& state) {
    using namespace korvanel;
    const ToleranceRequest r = AllNetworks(1);
    auto curves = std::make_unique<CurveStore>();
    Sweeper sweeper;
    for (auto _ : state) {
        sweeper.Sweep(r.design, r.settings, *curves);
        benchmark::DoNotOptimize(curves->amplitude[0][500]);
    }
}
BENCHMARK(BM_OneSweep)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);

// 1000 samples of the full sweep, the Spl's spread kept and the yield counted,
// on 1 and on 2 workers: against 1000 x BM_OneSweep, the cost of sampling,
// of the statistics and of the pool.
void BM_ToleranceRun(benchmark::State& state) {
    using namespace korvanel;
    const ToleranceRequest r = AllNetworks(1000);
    TaskRunner runner(static_cast<std::size_t>(state.range(0)));
    const std::clock_t cpu_start = std::clock();  // the process's, every thread's
    for (auto _ : state) {
        ToleranceResult out;
        RunTolerance(r, runner, out);
        benchmark::DoNotOptimize(out.yield.passed);
    }
    // The processor time of all workers together, per run: on two cores of
    // their own, two workers take about half of it.
    state.counters["cpu_ms_all"] = 1000.0 * static_cast<double>(std::clock() - cpu_start) / CLOCKS_PER_SEC /
                                   static_cast<double>(state.iterations());
}
BENCHMARK(BM_ToleranceRun)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->ComputeStatistics("min", Fastest);

// The two in turn within each iteration, so that both see the same load of a
// shared machine: `ratio` is the run's best time over that of 1000 sweeps in
// a row on one thread (at most 0.65 on two workers).
void BM_ToleranceOverSweeps(benchmark::State& state) {
    using namespace korvanel;
    using Clock = std::chrono::steady_clock;
    const ToleranceRequest r = AllNetworks(1000);
    TaskRunner runner(static_cast<std::size_t>(state.range(0)));
    auto curves = std::make_unique<CurveStore>();
    Sweeper sweeper;
    double best_run = 1e30, best_sweeps = 1e30;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < 1000; ++i) {
            sweeper.Sweep(r.design, r.settings, *curves);
            benchmark::DoNotOptimize(curves->amplitude[0][500]);
        }
        const auto t1 = Clock::now();
        ToleranceResult out;
        RunTolerance(r, runner, out);
        benchmark::DoNotOptimize(out.yield.passed);
        const auto t2 = Clock::now();
        best_sweeps = std::min(best_sweeps, std::chrono::duration<double, std::milli>(t1 - t0).count());
        best_run = std::min(best_run, std::chrono::duration<double, std::milli>(t2 - t1).count());
    }
    state.counters["sweeps_ms"] = best_sweeps;
    state.counters["run_ms"] = best_run;
    state.counters["ratio"] = best_run / best_sweeps;
}
BENCHMARK(BM_ToleranceOverSweeps)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every curve and every extra curve kept (a limit set, so that Max SPL and
// Max Input have values), 4000 and 16000 samples in turn within each
// iteration: `ratio` is the larger run's best time over the smaller's, linear
// growth 4 (at most 4.5). Both lie beyond the memory budget, where the samples
// come in chunks.
korvanel::ToleranceRequest AllCurves(std::size_t samples) {
    using namespace korvanel;
    ToleranceRequest r = AllNetworks(samples);
    r.curves.clear();
    for (std::size_t k = 0; k < kCurveCount; ++k) r.curves.push_back(static_cast<Curve>(k));
    r.extras = {ExtraCurve::MaxSpl, ExtraCurve::MaxInput, ExtraCurve::GroupDelay};
    r.limits[Limit::Xmax] = 5.0;
    return r;
}

void BM_ToleranceAllCurvesGrowth(benchmark::State& state) {
    using namespace korvanel;
    using Clock = std::chrono::steady_clock;
    const ToleranceRequest small = AllCurves(4000), large = AllCurves(16000);
    TaskRunner runner(static_cast<std::size_t>(state.range(0)));
    double best_small = 1e30, best_large = 1e30;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        ToleranceResult a, b;
        RunTolerance(small, runner, a);
        const auto t1 = Clock::now();
        RunTolerance(large, runner, b);
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(a.yield.passed + b.yield.passed);
        best_small = std::min(best_small, std::chrono::duration<double, std::milli>(t1 - t0).count());
        best_large = std::min(best_large, std::chrono::duration<double, std::milli>(t2 - t1).count());
    }
    state.counters["ms_4000"] = best_small;
    state.counters["ms_16000"] = best_large;
    state.counters["ratio"] = best_large / best_small;
}
BENCHMARK(BM_ToleranceAllCurvesGrowth)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace
