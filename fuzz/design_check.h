#pragma once
#include <array>
#include <cstddef>
#include <string>

#include "core/graph/graph_scales.h"
#include "core/graph/recording_canvas.h"
#include "core/graph/trace_colors.h"
#include "core/model/curve_store.h"
#include "core/model/frequency_range.h"
#include "core/model/parameter_set.h"
#include "core/model/sweep.h"

// A whole design taken through the program's path: typed into the fields,
// swept, and drawn as one full redraw of the graph on a recording canvas.
// Shared by the design fuzz target and the soak test, which feed it designs
// chosen by coverage and at random.
namespace korvanel::fuzz {

struct Design {
    // Typed into the fields in order, after the defaults; a text equal to
    // the one a field shows runs nothing, as in the program.
    std::array<std::string, kInputFieldCount> texts;
    std::size_t range_index = kDefaultRangeIndex;
    bool use_compensator = false, use_low_up = false, use_zobel = false;
    ShownCurves show{};
    // As a settings file may leave them: any 16-bit values.
    ScalePositions positions = kDefaultScalePositions;
    bool white_bkgd = false;
};

// Buffers reused from design to design, and one sweeper, as the main window
// keeps one.
struct DesignWork {
    Sweeper sweeper;
    CurveStore curves;
    RecordingCanvas grid;    // the grid alone
    RecordingCanvas canvas;  // the full redraw
};

// Returns what is wrong, empty when nothing is: a read-only field showing a
// malformed text, Bl at 0, a phase outside ±180°, a redraw that does not
// start with the grid, a visible line of the grid outside the plot area
// (lines wholly past the right edge of the surface are clipped away), a
// visible trace segment with an end outside the plot area (x 30..970,
// y 9..675), a trace running backwards, or a shown curve not drawn.
std::string CheckDesign(const Design& design, DesignWork& work);

}  // namespace korvanel::fuzz
