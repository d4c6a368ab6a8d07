/*
 * Keeps the cursor's sweep index, from 0 to kLast, or -1 while hidden. Pointer and keys both end
 * in MoveTo or Hide, which report whether the index changed.
 */
#include "core/form/graph/graph_cursor.h"

#include <algorithm>

#include "core/graph/cursor_readout.h"
#include "core/model/curve_store.h"

namespace korvanel {

namespace {
constexpr int kLast = static_cast<int>(kSweepPoints) - 1;
constexpr int kPageStep = 10;
}  // namespace

// Clamping means a move can never hide the cursor: Left at point 0 asks for -1 and stays at 0,
// PageDown at 4 asks for -6 and lands on 0.
bool GraphCursor::MoveTo(int index) {
    index = std::clamp(index, 0, kLast);
    if (index == index_) return false;
    index_ = index;
    return true;
}

bool GraphCursor::PointerAt(int x, int y, GraphGeometry geometry) {
    const int index = SweepIndexAt(x, y, geometry);
    // A negative index from SweepIndexAt means off the plot.
    return index < 0 ? Hide() : MoveTo(index);
}

bool GraphCursor::Hide() {
    if (index_ < 0) return false;
    index_ = -1;
    return true;
}

bool GraphCursor::Key(CursorKey key) {
    switch (key) {
        case CursorKey::Escape: return Hide();
        case CursorKey::Home: MoveTo(0); break;
        case CursorKey::End: MoveTo(kLast); break;
        case CursorKey::Left: MoveTo(index_ < 0 ? kLast / 2 : index_ - 1); break;
        case CursorKey::Right: MoveTo(index_ < 0 ? kLast / 2 : index_ + 1); break;
        case CursorKey::PageUp: MoveTo(index_ < 0 ? kLast / 2 : index_ + kPageStep); break;
        case CursorKey::PageDown: MoveTo(index_ < 0 ? kLast / 2 : index_ - kPageStep); break;
    }
    // A move key is ours even where it cannot move further.
    return true;
}

}  // namespace korvanel
