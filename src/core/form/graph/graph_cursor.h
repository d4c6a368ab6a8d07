#pragma once

#include "core/graph/graph_geometry.h"

// Where the graph's cursor stands: on a sweep point, or hidden. The pointer
// puts it on the point nearest its column; the keyboard moves it point by
// point.
namespace korvanel {

enum class CursorKey { Left, Right, PageUp, PageDown, Home, End, Escape };

class GraphCursor {
public:
    // The pointer at pixel (x, y) of the surface of `geometry`: on the plot
    // the cursor follows it, off the plot it hides. True when the cursor
    // moved, appeared or hid.
    bool PointerAt(int x, int y, GraphGeometry geometry);
    // True when it was shown.
    bool Hide();
    // Left/Right move one point, PageUp/PageDown ten up/down in frequency,
    // Home/End to the ends, Escape hides. A move key while the cursor is
    // hidden shows it in the middle of the sweep (Home and End at their
    // ends). True when the key is the cursor's (Escape only while shown), so
    // the toolkit passes the others on; the caller compares Index() to see
    // whether anything changed.
    bool Key(CursorKey key);

    bool Shown() const { return index_ >= 0; }
    int Index() const { return index_; }

private:
    bool MoveTo(int index);

    int index_ = -1;
};

}  // namespace korvanel
