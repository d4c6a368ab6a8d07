#pragma once
#include <string>
#include <vector>

#include "core/graph/canvas.h"
#include "core/graph/cursor_readout.h"
#include "core/graph/graph_geometry.h"
#include "core/graph/trace_colors.h"
#include "core/model/limits.h"
#include "core/timeplot/time_axis.h"
#include "core/timeplot/time_traces.h"

// The picture of a time response, on the abstract canvas like the graph, so
// the window, its pictures and the command line's pictures are one drawing.
// Signals of different units share the plot: each is drawn against a full
// scale of its own (the round value at or above its peak and its limits),
// the vertical axis reads in per cent of it, and the legend gives each
// signal's full scale in its unit. A limit shows as a dashed line at plus and
// minus its value in its signal's colour, so the distance to it reads at a
// glance.
namespace korvanel {

struct TimePlot {
    const TimeTraces* traces = nullptr;
    // In the legend's order, the first drawn on top; ones the run lacks are left out.
    std::vector<ChainSignal> shown;
    TraceColors colors;
    Limits limits;
    bool white_bkgd = true;
    std::string header;  // a first legend line in the grid's colour, "" for none
};

// The colour of the frequency curve the signal matches (Pressure the Spl
// curve, SpeakerX the Speaker X curve, Vlowup the Low-Up's, ...); Vin, which
// has no curve, in a blue of its own.
Color TimeSignalColor(ChainSignal s, const TraceColors& colors);

struct TimeLimitLine {
    Limit limit;
    double value = 0.0;  // SI units, as the signal
};
// The limits set that bound the signal: Xmax for SpeakerX, Vamp for AmpV,
// Iamp for AmpI, Vline for the line stages' outputs.
std::vector<TimeLimitLine> LimitLinesOf(ChainSignal s, const Limits& limits);

// The signal's full scale: RoundUp125 of the larger of its peak and its
// limits; 1 for a signal that stays at 0 with no limit.
double FullScaleOf(const TimePlot& plot, ChainSignal s);

// The signals of `plot.shown` the run has, in order.
std::vector<ChainSignal> DrawnSignals(const TimePlot& plot);

// The pixel column of time t and the row of value v at full scale `full`.
int TimeToX(double t, double end, GraphGeometry geometry);
int ValueToY(double v, double full, GraphGeometry geometry);

// Clears the surface, draws the grid, the limit lines, the traces decimated
// to the plot's columns and the legend. Leaves the pen solid and 1 pixel wide.
void DrawTimePlot(Canvas& canvas, const TimePlot& plot, GraphGeometry geometry = {});

// The cursor's readout at pixel column x: "t = 12.5 ms", then each drawn
// signal's value there in its unit and colour; empty when x is off the plot.
std::vector<ReadoutLine> TimeReadout(const TimePlot& plot, int x, GraphGeometry geometry = {});

}  // namespace korvanel
