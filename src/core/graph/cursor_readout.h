#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/graph/canvas.h"
#include "core/graph/graph_geometry.h"
#include "core/graph/readout_notes.h"
#include "core/graph/trace_colors.h"
#include "core/measure/measurement_file.h"
#include "core/model/curve_store.h"

// The measuring cursor over the graph: which sweep point a pixel column
// stands for, what the curves read there, and the cursor line with its
// readout box drawn over a finished graph.
namespace korvanel {

struct ReferenceCurves;  // core/graph/reference_curves.h

// The sweep point whose trace x lies nearest pixel column x; -1 when (x, y) is outside the plot
// area of `geometry` (PlotLeft()..PlotRight(), PlotTop()..PlotBottom(), both ends included).
// Ties: the lower index.
int SweepIndexAt(int x, int y, GraphGeometry geometry = {});

// The pixel column the traces use for sweep point `index` (0..1000) on the plot of `geometry`.
int SweepPointX(int index, GraphGeometry geometry = {});

struct ReadoutLine {
    std::string text;
    Color color;
    bool operator==(const ReadoutLine&) const = default;
};

// "f = 40.78 Hz" in the grid's font colour, then for every shown curve in slot order
// "<caption>: <amplitude> <unit>, <phase>°" in the curve's colour, and, when `reference` is given,
// right after it "<caption> (ref): ..." with the reference's values at the cursor frequency
// (ReferenceAt, linear in log f) in the blended colour. Numbers: FormatSignificant(v, 4)
// (core/text/significant_text.h: "+Inf", "-Inf", "Nan" where not finite); amplitude in physical
// units (PhysicalAmplitude). `white_bkgd` chooses the background the colours are blended toward.
// Where the cursor frequency lies outside the reference's range its line reads
// "<caption> (ref): out of range". After the curves, one line per measurement (at most
// kMaxMeasurements) in MeasurementColor(i): "<name>: <value> Ohm, <phase>°" for an impedance,
// "<name>: <value> dB, <phase>°" for a response, without ", <phase>°" when the file has no phase,
// read with MeasurementAt; "<name>: out of range" outside its frequencies.
// Between the curves and the measurements, for every shown extra curve that holds values, with its
// reference line as above: "Max SPL: 104.2 dB (Xmax)" in the binding limit's colour (its own colour,
// without the name, where nothing limits), "Max Input: 1.234 V, 1.827 dBV", "Group Delay: 12.34 ms".
// A curve's or an extra curve's note (a family's or a spread's range, `notes`) follows its own
// values on its line after "; "; a shown extra curve the live curves hold no values for gets a line
// "<caption>: <note>" of its own.
// An index outside 0..1000 gives no lines.
std::vector<ReadoutLine> CursorReadout(const CurveStore& curves, std::int32_t freq_low, std::int32_t decades,
                                       int index, const ShownCurves& show, const TraceColors& colors,
                                       const ReferenceCurves* reference, bool white_bkgd,
                                       std::span<const Measurement> measurements = {},
                                       const ShownExtras& extras = {}, const ReadoutNotes& notes = {});

// The lines' texts joined with "\n" (no trailing newline): the accessible description.
std::string ReadoutText(const std::vector<ReadoutLine>& lines);

struct PixelArea {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelArea&) const = default;
};

// What DrawCursor covered: the cursor line's column and the box, for repainting only those.
struct CursorArea {
    PixelArea line, box;
    bool operator==(const CursorArea&) const = default;
};

// The readout box's layout, in pixels. The box keeps kCursorBoxMargin from
// the plot edges: its top row is PlotTop() + margin, and it either starts
// PlotLeft() + margin or ends (last column) at PlotRight() - margin. Inside
// the 1-pixel frame, kCursorBoxPadding pixels surround the text, whose lines
// follow each other every canvas.TextHeight() pixels.
inline constexpr int kCursorBoxMargin = 6;
inline constexpr int kCursorBoxPadding = 4;

// Where DrawCursor would draw for these lines, without drawing: what a window
// marks for repainting before the cursor is drawn there.
CursorArea CursorAreaFor(Canvas& canvas, int index, const std::vector<ReadoutLine>& lines,
                         GraphGeometry geometry = {});

// The cursor line's own colour, chartreuse: unlike the grid's black or white it stands out where it
// covers a grid line, it shows on both backgrounds (contrast 2.2:1 on white, 9.5:1 on black), and it
// stays apart from every default curve colour, measurement colour and extra curve colour and from
// their blends half-way to either background (a CIE76 difference of 30 or more).
inline constexpr Color kCursorLineColor = ColorFromRgb(0x80C000);

// Over a drawn graph: a 1-pixel vertical line at SweepPointX(index) from PlotTop() to PlotBottom() in
// kCursorLineColor, and the readout box: filled with the background colour, 1-pixel frame in the
// grid colour (GridColorsFor in core/graph/log_grid.h), one line per entry in its colour with a few
// pixels of padding, in the plot's upper-left corner, or upper-right while the cursor is in the
// left third of the plot, all on the plot of `geometry`. Sizes come from canvas.TextWidth/TextHeight.
// The box is drawn after the line, so it stays readable where they meet.
// With no lines there is no box (an empty box area).
CursorArea DrawCursor(Canvas& canvas, int index, const std::vector<ReadoutLine>& lines, bool white_bkgd,
                      GraphGeometry geometry = {});

}  // namespace korvanel
