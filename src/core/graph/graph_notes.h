#pragma once
#include <string>
#include <vector>

#include "core/graph/canvas.h"
#include "core/graph/cursor_readout.h"
#include "core/graph/graph_geometry.h"
#include "core/graph/graph_scales.h"
#include "core/graph/trace_colors.h"
#include "core/model/curve_store.h"

// Notes over the plot that say what the curves cannot be trusted for (fields
// marked bad, curves older than the fields): their lines in a box with a
// two-pixel amber frame in a lower corner of the plot, kCursorBoxMargin from
// its edges. The cursor's readout keeps to the upper corners, so neither
// hides the other; of the two lower corners the one where fewer points of the
// shown traces lie under the box, the right one on a tie.
namespace korvanel {

// Amber (RGB E07000): no grid colour, no default curve colour and not the
// cursor's pink; it reads on both backgrounds.
inline constexpr Color kNoteFrameColor = ColorFromRgb(0xE07000);

// Where DrawGraphNotes would draw; an empty area for no notes.
PixelArea GraphNotesArea(Canvas& canvas, const std::vector<std::string>& notes, const GraphScales& scales,
                         const CurveStore& curves, const ShownCurves& show, GraphGeometry geometry = {});

// Draws the box, filled with the background, the text in the grid's font colour.
PixelArea DrawGraphNotes(Canvas& canvas, const std::vector<std::string>& notes, const GraphScales& scales,
                         const CurveStore& curves, const ShownCurves& show, bool white_bkgd,
                         GraphGeometry geometry = {});

}  // namespace korvanel
