#include <benchmark/benchmark.h>

#include <cairo.h>

#include <vector>

#include "all_curves_scene.h"
#include "core/graph/cursor_readout.h"
#include "core/graph/graph_geometry.h"
#include "render/cairo_canvas.h"

namespace {

using namespace korvanel;

void AddClip(cairo_t* cr, const PixelArea& a) {
    if (a.width > 0 && a.height > 0) cairo_rectangle(cr, a.x, a.y, a.width, a.height);
}

// One cursor move with all 12 curves shown, as the graph window handles it:
// the readout at the new point, the old and the new cursor areas repainted
// from the cached picture of the graph, and the cursor drawn at its new place.
// The cursor steps 37 points at a time, so its box changes side now and then.
void BM_CursorMove(benchmark::State& state) {
    bench::AllCurvesScene scene;
    const auto& [settings, curves, scales, show, colors] = scene;
    const bool white = false;

    cairo_surface_t* cache = cairo_image_surface_create(CAIRO_FORMAT_RGB24, graph::kSurfaceWidth, graph::kSurfaceHeight);
    {
        cairo_t* cr = cairo_create(cache);
        {
            render::CairoCanvas canvas(cr);
            scene.Plot(canvas);
        }
        cairo_destroy(cr);
        cairo_surface_flush(cache);
    }
    cairo_surface_t* window = cairo_image_surface_create(CAIRO_FORMAT_RGB24, graph::kSurfaceWidth, graph::kSurfaceHeight);
    cairo_t* cr = cairo_create(window);
    cairo_set_source_surface(cr, cache, 0, 0);
    cairo_paint(cr);

    int index = 500;
    CursorArea previous;
    {
        render::CairoCanvas canvas(cr);
        const auto lines = CursorReadout(*curves, settings.freq_low, settings.decade_count, index, show, colors,
                                         nullptr, white);
        previous = DrawCursor(canvas, index, lines, white);
    }
    for (auto _ : state) {
        index = (index + 37) % static_cast<int>(kSweepPoints);
        const std::vector<ReadoutLine> lines =
            CursorReadout(*curves, settings.freq_low, settings.decade_count, index, show, colors, nullptr, white);
        render::CairoCanvas canvas(cr);
        const CursorArea next = CursorAreaFor(canvas, index, lines);
        cairo_save(cr);
        for (const PixelArea& a : {previous.line, previous.box, next.line, next.box}) AddClip(cr, a);
        cairo_clip(cr);
        cairo_set_source_surface(cr, cache, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        previous = DrawCursor(canvas, index, lines, white);
        canvas.Flush();
        cairo_surface_flush(window);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(window));
    }
    cairo_destroy(cr);
    cairo_surface_destroy(window);
    cairo_surface_destroy(cache);
}
BENCHMARK(BM_CursorMove)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

}  // namespace
