#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <cairo.h>

#include "core/form/main/memory_fields.h"
#include "core/form/main/parameter_form.h"
#include "core/graph/graph_geometry.h"
#include "core/graph/plot_curves.h"
#include "core/graph/step_family.h"
#include "core/headroom/headroom_curves.h"
#include "core/model/sweep.h"
#include "core/variation/step_family.h"
#include "render/cairo_canvas.h"

// A step family of 20 against the one sweep it repeats: the family should
// take at most 25 times the sweep (sweeps, headroom curves and copies of the
// design included; and with BM_StepFamily20Drawn its drawing as well), on
// the pool of every core as the program runs it. The figures on 1 worker are
// there to show what the pool adds.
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

// Vbx stepped from 20 to 80 dm3 in 20 steps: the family every benchmark here computes.
korvanel::StepRequest VbxFamilyOf20() {
    korvanel::StepRequest request;
    korvanel::FindStepTarget("Vbx", request.target);
    request.from = 20;
    request.to = 80;
    request.count = 20;
    return request;
}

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

// Vbx stepped from 20 to 80 dm3 in 20 steps, the family kept between runs as
// a window would keep it; the argument is the number of workers (0: every core).
void BM_StepFamily20(benchmark::State& state) {
    using namespace korvanel;
    auto scene = std::make_unique<Scene>();
    TaskRunner runner(static_cast<std::size_t>(state.range(0)));
    const StepRequest request = VbxFamilyOf20();
    StepFamily family;
    std::string error;
    for (auto _ : state) {
        ComputeStepFamily(request, scene->form.Params(), scene->limits, scene->settings, runner, family, error);
        benchmark::DoNotOptimize(family.steps.back().amplitude[0][500]);
    }
}
BENCHMARK(BM_StepFamily20)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->UseRealTime()
    ->ComputeStatistics("min", Fastest);

// The same family drawn as the graph draws it, the Spl shown (amplitude and
// phase: 40 traces), into the graph's offscreen image.
void BM_StepFamily20Drawn(benchmark::State& state) {
    using namespace korvanel;
    auto scene = std::make_unique<Scene>();
    TaskRunner runner(static_cast<std::size_t>(state.range(0)));
    const StepRequest request = VbxFamilyOf20();
    StepFamily family;
    std::string error;
    auto live = std::make_unique<CurveStore>();
    SweepCurves(scene->form.Params(), scene->settings, *live);
    GraphScales scales;
    ShownCurves show{};
    show[static_cast<std::size_t>(Curve::Spl)] = true;
    const TraceColors colors = DefaultTraceColors();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, graph::kSurfaceWidth, graph::kSurfaceHeight);
    cairo_t* cr = cairo_create(surface);
    {
        render::CairoCanvas canvas(cr, render::kWindowCanvasOptions);  // the live curves set the scales up
        PlotCurves(canvas, scales, *live, scene->settings.freq_low, scene->settings.decade_count, show, colors);
    }
    for (auto _ : state) {
        ComputeStepFamily(request, scene->form.Params(), scene->limits, scene->settings, runner, family, error);
        {
            render::CairoCanvas canvas(cr, render::kWindowCanvasOptions);
            DrawStepFamily(canvas, scales, family.steps, show, colors);
        }
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_StepFamily20Drawn)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->UseRealTime()
    ->ComputeStatistics("min", Fastest);

// The drawing alone, of a family computed once: what BM_StepFamily20Drawn
// adds to BM_StepFamily20. Argument 1 draws as the window does, 0 with the
// exact lines of a picture file, for comparison.
void BM_StepFamily20DrawingOnly(benchmark::State& state) {
    using namespace korvanel;
    const render::CairoCanvasOptions options =
        state.range(0) != 0 ? render::kWindowCanvasOptions : render::CairoCanvasOptions{};
    auto scene = std::make_unique<Scene>();
    TaskRunner runner(1);
    const StepRequest request = VbxFamilyOf20();
    StepFamily family;
    std::string error;
    ComputeStepFamily(request, scene->form.Params(), scene->limits, scene->settings, runner, family, error);
    auto live = std::make_unique<CurveStore>();
    SweepCurves(scene->form.Params(), scene->settings, *live);
    GraphScales scales;
    ShownCurves show{};
    show[static_cast<std::size_t>(Curve::Spl)] = true;
    const TraceColors colors = DefaultTraceColors();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, graph::kSurfaceWidth, graph::kSurfaceHeight);
    cairo_t* cr = cairo_create(surface);
    {
        render::CairoCanvas canvas(cr, options);
        PlotCurves(canvas, scales, *live, scene->settings.freq_low, scene->settings.decade_count, show, colors);
    }
    for (auto _ : state) {
        {
            render::CairoCanvas canvas(cr, options);
            DrawStepFamily(canvas, scales, family.steps, show, colors);
        }
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_StepFamily20DrawingOnly)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);

// The sweep and the drawn family in turn within each iteration, so that both
// see the same load of a shared machine: `ratio` is the family's best time
// (computed on the given number of workers, 0: every core, and drawn) over
// the best time of one sweep with its headroom curves; the aim is at most 25.
void BM_StepFamilyDrawnOverSweep(benchmark::State& state) {
    using namespace korvanel;
    using Clock = std::chrono::steady_clock;
    auto scene = std::make_unique<Scene>();
    TaskRunner runner(static_cast<std::size_t>(state.range(0)));
    const StepRequest request = VbxFamilyOf20();
    StepFamily family;
    std::string error;
    auto curves = std::make_unique<CurveStore>();
    Sweeper sweeper;
    GraphScales scales;
    ShownCurves show{};
    show[static_cast<std::size_t>(Curve::Spl)] = true;
    const TraceColors colors = DefaultTraceColors();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, graph::kSurfaceWidth, graph::kSurfaceHeight);
    cairo_t* cr = cairo_create(surface);
    {
        SweepCurves(scene->form.Params(), scene->settings, *curves);
        render::CairoCanvas canvas(cr, render::kWindowCanvasOptions);
        PlotCurves(canvas, scales, *curves, scene->settings.freq_low, scene->settings.decade_count, show, colors);
    }
    double best_sweep = 1e30, best_family = 1e30;
    for (auto _ : state) {
        for (int k = 0; k < 5; ++k) {
            const auto t0 = Clock::now();
            sweeper.Sweep(scene->form.Params(), scene->settings, *curves);
            ComputeExtraCurves(scene->form.Params(), scene->settings, scene->limits, sweeper.Frequencies(), *curves);
            benchmark::DoNotOptimize(curves->amplitude[0][500]);
            best_sweep = std::min(best_sweep, std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        }
        const auto t0 = Clock::now();
        ComputeStepFamily(request, scene->form.Params(), scene->limits, scene->settings, runner, family, error);
        {
            render::CairoCanvas canvas(cr, render::kWindowCanvasOptions);
            DrawStepFamily(canvas, scales, family.steps, show, colors);
        }
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
        best_family = std::min(best_family, std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    state.counters["sweep_us"] = best_sweep;
    state.counters["family_us"] = best_family;
    state.counters["ratio"] = best_family / best_sweep;
}
BENCHMARK(BM_StepFamilyDrawnOverSweep)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
