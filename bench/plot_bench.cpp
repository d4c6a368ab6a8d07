#include <benchmark/benchmark.h>

#include <cairo.h>

#include "all_curves_scene.h"
#include "core/graph/graph_geometry.h"
#include "render/cairo_canvas.h"

namespace {

// One complete redraw of the default design with all twelve curves shown:
// grid plus 24 traces into an offscreen 1000 x 700 image. Argument 1 draws
// the sloped trace segments anti-aliased, 0 without.
void BM_RedrawAllCurves(benchmark::State& state) {
    using namespace korvanel;
    bench::AllCurvesScene scene;
    const render::CairoCanvasOptions options{.antialias_lines = state.range(0) != 0};

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, graph::kSurfaceWidth, graph::kSurfaceHeight);
    cairo_t* cr = cairo_create(surface);
    for (auto _ : state) {
        {
            render::CairoCanvas canvas(cr, options);
            scene.Plot(canvas);
        }
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_RedrawAllCurves)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

}  // namespace
