#pragma once
#include <span>
#include <vector>

#include "core/graph/canvas.h"
#include "core/graph/cursor_readout.h"
#include "core/graph/graph_geometry.h"
#include "core/graph/graph_scales.h"
#include "core/graph/shown_traces.h"

// Where on the plot the legend hides the least: the traces' pixels are
// counted under each corner's box, and the corner with the fewest wins.
namespace korvanel {

// In the order ties are settled in: top right first, where a legend is
// looked for; top left last, where the cursor's readout box mostly stands.
enum class LegendCorner { TopRight, BottomLeft, BottomRight, TopLeft };

// Every sample of `traces` where the trace drawing puts it with the spans
// and shifts of the last grid drawing: the live curves' amplitude and phase,
// the extra curves', the reference's and the measurements'.
std::vector<CanvasPoint> TracePixels(const GraphScales& scales, const ShownTraces& traces, GraphGeometry geometry = {});

// The box of `width` x `height` pixels at `corner`, kLegendMargin inside
// the plot's edges of `geometry`.
inline constexpr int kLegendMargin = 6;
PixelArea LegendBoxAt(LegendCorner corner, int width, int height, GraphGeometry geometry = {});

// The corner whose box holds the fewest of `points`; a box that overlaps one
// of `occupied` (another box drawn on the plot, such as the Max SPL legend)
// counts behind every box that overlaps none. Ties go in the order of
// LegendCorner.
LegendCorner ChooseLegendCorner(int width, int height, std::span<const CanvasPoint> points,
                                std::span<const PixelArea> occupied = {}, GraphGeometry geometry = {});

}  // namespace korvanel
