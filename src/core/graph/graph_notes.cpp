/*
 * Places and paints a box of note lines in one of the plot's two lower corners. GraphNotesArea
 * sizes the box from the canvas's text metrics, then has CoveredPoints run the shown traces
 * through TracePoint once for each corner and takes the less crowded one. DrawGraphNotes asks it
 * for that area before painting, so both agree on where the box lies as long as they get the same
 * arguments.
 */
#include "core/graph/graph_notes.h"

#include <algorithm>

#include "core/graph/log_grid.h"
#include "core/graph/trace_drawing.h"

namespace korvanel {

namespace {

constexpr int kFrame = 2;
constexpr int kInset = kFrame + kCursorBoxPadding;

// Right and bottom edges are exclusive: an area at x 10 with width 5 covers columns 10 to 14.
bool Inside(const PixelArea& a, int x, int y) { return x >= a.x && x < a.x + a.width && y >= a.y && y < a.y + a.height; }

// The points of the shown amplitude and phase traces that `area` covers.
int CoveredPoints(const PixelArea& area, const GraphScales& scales, const CurveStore& curves, const ShownCurves& show,
                  GraphGeometry geometry) {
    constexpr std::int32_t kLastIndex = static_cast<std::int32_t>(kSweepPoints) - 1;
    int covered = 0;
    for (std::size_t slot = 0; slot < kCurveCount; ++slot) {
        if (!show[slot]) continue;
        for (std::int32_t i = 0; i <= kLastIndex; ++i) {
            const auto k = static_cast<std::size_t>(i);
            int x = 0, y = 0;
            // Amplitude and phase are tested apart, so one sweep point can add two to the count.
            // Where TracePoint returns false the point is skipped and x and y are not looked at.
            if (TracePoint(scales.AmplitudeShift(), scales.AmplitudeSpan(), kLastIndex, i, curves.amplitude[slot][k], x,
                           y, geometry) &&
                Inside(area, x, y)) {
                ++covered;
            }
            if (TracePoint(scales.PhaseShift(), scales.PhaseSpan(), kLastIndex, i, curves.phase[slot][k], x, y,
                           geometry) &&
                Inside(area, x, y)) {
                ++covered;
            }
        }
    }
    return covered;
}

}  // namespace

PixelArea GraphNotesArea(Canvas& canvas, const std::vector<std::string>& notes, const GraphScales& scales,
                         const CurveStore& curves, const ShownCurves& show, GraphGeometry geometry) {
    if (notes.empty()) return {};
    int text_width = 0;
    for (const std::string& n : notes) text_width = std::max(text_width, canvas.TextWidth(n));
    const GraphGeometry& g = geometry;
    const int width = std::min(text_width + 2 * kInset, g.PlotWidth() - 2 * kCursorBoxMargin);
    const int height = canvas.TextHeight() * static_cast<int>(notes.size()) + 2 * kInset;
    // PlotBottom() is itself a drawn row while the box's bottom edge is exclusive, hence the + 1.
    // With a bottom of 675, a margin of 5 and a height of 40, the top would be 631 and the last
    // row 670.
    const int top = g.PlotBottom() - kCursorBoxMargin + 1 - height;
    const PixelArea left{g.PlotLeft() + kCursorBoxMargin, top, width, height};
    const PixelArea right{g.PlotRight() - kCursorBoxMargin + 1 - width, top, width, height};
    return CoveredPoints(left, scales, curves, show, g) < CoveredPoints(right, scales, curves, show, g) ? left : right;
}

PixelArea DrawGraphNotes(Canvas& canvas, const std::vector<std::string>& notes, const GraphScales& scales,
                         const CurveStore& curves, const ShownCurves& show, bool white_bkgd, GraphGeometry geometry) {
    const PixelArea box = GraphNotesArea(canvas, notes, scales, curves, show, geometry);
    if (notes.empty()) return box;
    const GridColors grid = GridColorsFor(white_bkgd);
    canvas.SetPenStyle(PenStyle::Solid);
    canvas.SetPenColor(kNoteFrameColor);
    canvas.SetBrushColor(kNoteFrameColor);
    canvas.Rectangle(box.x, box.y, box.x + box.width, box.y + box.height);
    canvas.SetBrushColor(grid.brush);
    // The pen is still amber, so the outline of this smaller rectangle is the frame's second
    // pixel; only its fill takes the background colour.
    canvas.Rectangle(box.x + 1, box.y + 1, box.x + box.width - 1, box.y + box.height - 1);
    canvas.SetFontColor(grid.font);
    const int line_height = canvas.TextHeight();
    for (std::size_t k = 0; k < notes.size(); ++k) {
        canvas.TextOut(box.x + kInset, box.y + kInset + line_height * static_cast<int>(k), notes[k]);
    }
    return box;
}

}  // namespace korvanel
