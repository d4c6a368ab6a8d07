#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/graph/canvas.h"
#include "core/graph/cursor_readout.h"
#include "core/graph/graph_geometry.h"
#include "core/graph/graph_scales.h"
#include "core/graph/legend_corner.h"
#include "core/graph/trace_colors.h"
#include "core/model/curve_store.h"
#include "core/model/frequency_range.h"

// The legend: which trace is which and in what unit it is read on the
// amplitude scale, in a framed box in the corner of the plot where it hides
// the least. Drawn on the abstract canvas, so the window, its pictures and
// the command line's pictures show one and the same box.
namespace korvanel {

// "Spl Spkr+box, dB", "Speaker X, 0.1 mm", "Amplifier I Out, A x10": the
// caption and the unit the amplitude scale reads the curve in.
std::string CurveLegendText(Curve c);

struct LegendEntry {
    std::string text;
    Color color;
    bool operator==(const LegendEntry&) const = default;
};

struct CurveLegend {
    ShownTraces traces;  // what is shown, and where it is drawn
    TraceColors colors;
    // A first line in the grid's font colour, "" for none: the design and
    // its range, for a picture, which has no window caption to tell them.
    std::string header;
};

// "Defaults, 10 - 1000 Hz".
std::string LegendHeader(std::string_view design_name, const SweepSettings& settings);

// One line per shown trace, in the colour it is drawn in: the live curves
// in slot order, the shown extra curves that hold values, the reference
// ("Reference: <name>", in the blend of its first shown curve's colour) and
// the measurements ("<file>, Ohm" or "<file>, dB").
std::vector<LegendEntry> LegendEntries(const CurveLegend& legend, bool white_bkgd);

// Draws the legend over the drawn graph, its corner chosen by
// ChooseLegendCorner among the traces' pixels, keeping off `occupied` and
// the Max SPL legend; returns the box drawn. Nothing is drawn, and the area
// is empty, when no trace is shown. Leaves the pen solid and 1 pixel wide.
PixelArea DrawCurveLegend(Canvas& canvas, const GraphScales& scales, const CurveLegend& legend,
                          GraphGeometry geometry = {}, std::span<const PixelArea> occupied = {});

}  // namespace korvanel
