#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "core/graph/canvas.h"
#include "core/graph/graph_geometry.h"
#include "core/graph/graph_scales.h"

// The logarithmic frequency grid with its amplitude and phase scales: the
// first half of every redraw. It clears the whole surface, so traces come
// after it.
namespace korvanel {

struct GridColors {
    Color brush;  // fill of the cleared surface
    Color pen;    // its outline and the grid lines
    Color font;   // all labels
};
GridColors GridColorsFor(bool white_bkgd);

// What a grid drawing asks of the window around the surface: the caption to
// show and the width to set (the height stays), the surface's width.
struct GraphWindowFrame {
    std::string caption;
    int width;
};

// Recomputes the spans and shifts of `scales`, clears the surface of
// `geometry` and draws the grid on its plot for `decades` decades (at least 1)
// from `start_freq` hertz at the left edge, and `scales.NDivs()` divisions
// of the plot's height. `window_title` is the title both windows share; it
// comes back as the caption the graph window shows from now on.
GraphWindowFrame DrawLogGrid(Canvas& canvas, GraphScales& scales, std::int32_t start_freq, std::int32_t decades,
                             std::string_view window_title, GraphGeometry geometry = {});

}  // namespace korvanel
