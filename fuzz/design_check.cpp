/*
 * Takes one design through typing, sweeping and drawing, and gathers what each stage got wrong
 * into a single string. CheckDesign drives the stages in that order, and a helper per stage
 * returns its complaints as text, empty when it has none. The form is built anew per call, while
 * the sweeper, the curves and the two canvases live in the caller's DesignWork and carry over
 * between designs. The grid is drawn once by itself, as the reference against which the start of
 * the full redraw is compared.
 */
#include "design_check.h"

#include <cmath>

#include "core/form/main/memory_fields.h"
#include "core/form/main/parameter_form.h"
#include "core/graph/graph_geometry.h"
#include "core/graph/log_grid.h"
#include "core/graph/plot_curves.h"
#include "core/model/sweep.h"
#include "core/text/number_text.h"
#include "field_text.h"

namespace korvanel::fuzz {

namespace {

// The default surface, which the checked redraws are drawn on.
constexpr GraphGeometry kSurface;

// The border counts as inside, so a line may run exactly along the plot's edge.
bool InPlot(int x, int y) {
    const GraphGeometry& g = kSurface;
    return x >= g.PlotLeft() && x <= g.PlotRight() && y >= g.PlotTop() && y <= g.PlotBottom();
}

// Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) about a
// chain of temporaries that starts with a literal.
std::string Point(int x, int y) {
    std::string s = "(";
    s += std::to_string(x);
    s += ',';
    s += std::to_string(y);
    s += ')';
    return s;
}

// Collects the complaints of the whole form instead of stopping at the first. A text still equal
// to the field's `control` is exempt from the shape check.
std::string CheckForm(const ParameterForm& form) {
    std::string problems;
    if (form.Params().Bl == 0.0) problems += "Bl is 0; ";
    for (const auto& d : DerivedFields()) {
        const std::string& text = form.DerivedText(d.id);
        // The two Q fields take three decimals in a width of 5, the others two in 6: "0.707"
        // passes for Qtc, while " 0.707" fails, being padded beyond its width.
        const bool quality = d.id == DerivedField::Qtc || d.id == DerivedField::Qcomp;
        if (text != d.control && !WellFormed(text, quality ? 5 : 6, quality ? 3 : 2)) {
            problems += std::string(d.name) + " shows '" + text + "'; ";
        }
    }
    return problems;
}

std::string CheckCurves(const CurveStore& curves, const SweepSettings& s) {
    // Compared exactly, without a tolerance: the sweep has to arrive at the very double that
    // SweepFrequency gives for the last index, kSweepPoints - 1.
    if (curves.sweep_freq != SweepFrequency(s.freq_low, s.decade_count, static_cast<int>(kSweepPoints) - 1)) {
        return "the sweep did not reach its last frequency; ";
    }
    for (std::size_t c = 0; c < kCurveCount; ++c) {
        for (double ph : curves.phase[c]) {
            // Exactly ±180 is allowed, and infinities and NaN are passed over.
            if (std::isfinite(ph) && std::fabs(ph) > 180.0) {
                return std::string(CurveName(static_cast<Curve>(c))) + " phase " + FormatCsv(ph) + "; ";
            }
        }
    }
    return "";
}

// Walks the calls of a full redraw whose first `grid_calls` calls are the
// grid's, following the pen as the canvas does.
std::string CheckDrawing(const RecordingCanvas& canvas, const RecordingCanvas& grid, std::size_t shown) {
    const auto& calls = canvas.Calls();
    const auto& grid_calls = grid.Calls();
    // Must come first, as the loop below indexes `calls` up to the grid's length.
    if (calls.size() < grid_calls.size()) return "the redraw is shorter than its grid; ";
    for (std::size_t i = 0; i < grid_calls.size(); ++i) {
        const RecordedCall &a = calls[i], &b = grid_calls[i];
        if (a.call != b.call || a.x != b.x || a.y != b.y || a.x2 != b.x2 || a.y2 != b.y2 || a.text != b.text) {
            return "the redraw does not start with the grid (call " + std::to_string(i) + "); ";
        }
    }
    // The walk starts at the grid's first call, so that the pen's style and position are right
    // when the first trace begins.
    PenStyle style = PenStyle::Solid;
    int pen_x = 0, pen_y = 0;
    std::size_t traces = 0;
    int last_x = kSurface.PlotLeft();
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const RecordedCall& c = calls[i];
        const bool in_grid = i < grid_calls.size();
        switch (c.call) {
            case CanvasCall::PenStyle:
                style = c.style;
                break;
            case CanvasCall::PenColor:
                // Past the grid, a colour change marks a new trace, which may start again from the
                // left edge.
                if (!in_grid) {
                    ++traces;
                    last_x = kSurface.PlotLeft();
                }
                break;
            case CanvasCall::MoveTo:
            case CanvasCall::LineTo: {
                const bool visible = c.call == CanvasCall::LineTo && style == PenStyle::Solid;
                if (visible && in_grid) {
                    const bool clipped = pen_x >= kSurface.SurfaceWidth() && c.x >= kSurface.SurfaceWidth();
                    if (!clipped && !(InPlot(pen_x, pen_y) && InPlot(c.x, c.y))) {
                        return "grid line " + Point(pen_x, pen_y) + "-" + Point(c.x, c.y) + "; ";
                    }
                }
                if (!in_grid) {
                    if (visible && !(InPlot(pen_x, pen_y) && InPlot(c.x, c.y))) {
                        return "trace segment " + Point(pen_x, pen_y) + "-" + Point(c.x, c.y) + " outside the plot; ";
                    }
                    // Holds for moves and hidden lines too. Equal x is fine, as in a vertical
                    // stroke: 30, 30, 31 passes, 31 then 30 does not.
                    if (c.x < last_x) return "trace runs backwards at " + Point(c.x, c.y) + "; ";
                    last_x = c.x;
                }
                // Updated for hidden lines as well, since the next line starts where this one
                // ended.
                pen_x = c.x;
                pen_y = c.y;
                break;
            }
            default:
                break;
        }
    }
    // Each shown curve is an amplitude and a phase trace.
    if (traces != 2 * shown) return std::to_string(traces) + " traces for " + std::to_string(shown) + " curves; ";
    return "";
}

}  // namespace

// `range_index` is wrapped by the number of ranges, so an arbitrary value still selects one.
std::string CheckDesign(const Design& d, DesignWork& work) {
    ParameterForm form;
    MemoryInputFields fields(form);
    form.WriteDefaults(fields);
    for (const auto& info : InputFields()) fields.WriteText(info.id, d.texts[static_cast<std::size_t>(info.id)]);
    std::string problems = CheckForm(form);

    // What a recalculation does: the compensator's values, then the sweep.
    const SweepSettings settings =
        SettingsForRange(d.range_index % kRanges.size(), d.use_compensator, d.use_low_up, d.use_zobel);
    form.UpdateCompensatorValues();
    // Checked again because the update may rewrite read-only texts; a fault present both times is
    // reported twice.
    problems += CheckForm(form);
    work.sweeper.Sweep(form.Params(), settings, work.curves);
    problems += CheckCurves(work.curves, settings);

    // The graph window as created from a settings file, then one redraw.
    GraphScales scales(d.positions);
    scales.CbxWhiteBkgdClick(d.white_bkgd);
    // Copied after the background is set, so both drawings start from the same state whatever the
    // first does to its scales.
    GraphScales grid_scales = scales;
    // Without clearing, the previous design's calls would still be there to be compared.
    work.grid.Clear();
    work.canvas.Clear();
    DrawLogGrid(work.grid, grid_scales, settings.freq_low, settings.decade_count, "");
    PlotCurves(work.canvas, scales, work.curves, settings.freq_low, settings.decade_count, d.show,
               DefaultTraceColors());
    // Three shown curves, for example, call for six traces.
    std::size_t shown = 0;
    for (bool s : d.show) shown += s ? 1 : 0;
    problems += CheckDrawing(work.canvas, work.grid, shown);
    return problems;
}

}  // namespace korvanel::fuzz
