#pragma once

// Pixel geometry of the graph's drawing surface, shared by the grid, the
// traces and whoever hosts the picture.
namespace korvanel::graph {

inline constexpr int kSurfaceWidth = 1000;
inline constexpr int kSurfaceHeight = 700;

inline constexpr int kPlotLeft = 30;
inline constexpr int kPlotWidth = 940;     // right edge at 970
inline constexpr int kPlotBottom = 675;
inline constexpr int kPlotHeight = 666;    // top edge at 9
inline constexpr int kPlotRight = kPlotLeft + kPlotWidth;
inline constexpr int kPlotTop = kPlotBottom - kPlotHeight;

// Label offsets from their grid line.
inline constexpr int kFreqLabelDx = -8;
inline constexpr int kFreqLabelY = 680;
inline constexpr int kAmplitudeLabelX = 3;
inline constexpr int kPhaseLabelX = 975;
inline constexpr int kValueLabelDy = -5;

}  // namespace korvanel::graph
