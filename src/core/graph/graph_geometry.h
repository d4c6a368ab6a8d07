#pragma once
#include <algorithm>

// Pixel geometry of the graph's drawing surface, shared by the grid, the
// traces, the cursor and whoever hosts the picture. The surface grows with
// its window: the margins around the plot and the labels' offsets from their
// edges stay as they are, so all the room a larger window gives goes to the
// plot.
namespace korvanel {

namespace graph {

// The surface of the window as it opens, and of every picture that asks for
// no other size.
inline constexpr int kSurfaceWidth = 1000;
inline constexpr int kSurfaceHeight = 700;

// Below this the labels crowd into each other; above it a picture's pixels
// would no longer fit in memory, and no coordinate comes near overflowing.
inline constexpr int kMinSurfaceWidth = 400;
inline constexpr int kMinSurfaceHeight = 300;
inline constexpr int kMaxSurfaceWidth = 10000;
inline constexpr int kMaxSurfaceHeight = 10000;

// The plot's edges from the surface's: left and top from its top-left
// corner, right and bottom from its right and bottom edges.
inline constexpr int kPlotLeft = 30;
inline constexpr int kPlotTop = 9;
inline constexpr int kPlotRightMargin = 30;
inline constexpr int kPlotBottomMargin = 25;

// Label offsets: frequency labels from their grid line and, upwards, from
// the surface's bottom; amplitude labels from the surface's left, phase
// labels from its right; both value labels from their grid line.
inline constexpr int kFreqLabelDx = -8;
inline constexpr int kFreqLabelRise = 20;
inline constexpr int kAmplitudeLabelX = 3;
inline constexpr int kPhaseLabelInset = 25;
inline constexpr int kValueLabelDy = -5;

}  // namespace graph

// The surface of one size, in logical pixels, and where the plot and its
// labels lie on it. A size outside kMin.. kMaxSurface* is brought to the
// nearest one inside, so every geometry has a plot to draw on.
class GraphGeometry {
public:
    // The default surface, 1000 x 700: the plot spans 30..970 x 9..675.
    constexpr GraphGeometry() = default;
    constexpr GraphGeometry(int width, int height)
        : width_(std::clamp(width, graph::kMinSurfaceWidth, graph::kMaxSurfaceWidth)),
          height_(std::clamp(height, graph::kMinSurfaceHeight, graph::kMaxSurfaceHeight)) {}

    constexpr int SurfaceWidth() const { return width_; }
    constexpr int SurfaceHeight() const { return height_; }

    // Both edges are drawn on: the plot covers PlotLeft() .. PlotRight() and
    // PlotTop() .. PlotBottom(), its ends included.
    constexpr int PlotLeft() const { return graph::kPlotLeft; }
    constexpr int PlotRight() const { return width_ - graph::kPlotRightMargin; }
    constexpr int PlotTop() const { return graph::kPlotTop; }
    constexpr int PlotBottom() const { return height_ - graph::kPlotBottomMargin; }
    constexpr int PlotWidth() const { return PlotRight() - PlotLeft(); }
    constexpr int PlotHeight() const { return PlotBottom() - PlotTop(); }

    // The frequency labels' top row, and the phase labels' left column.
    constexpr int FreqLabelY() const { return height_ - graph::kFreqLabelRise; }
    constexpr int PhaseLabelX() const { return width_ - graph::kPhaseLabelInset; }

    constexpr bool operator==(const GraphGeometry&) const = default;

private:
    int width_ = graph::kSurfaceWidth;
    int height_ = graph::kSurfaceHeight;
};

}  // namespace korvanel
