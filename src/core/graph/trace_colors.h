#pragma once
#include <array>

#include "core/graph/canvas.h"
#include "core/model/curve_store.h"

// The colour of each curve slot; a slot's amplitude and phase trace share it.
namespace korvanel {

struct TraceColors {
    std::array<Color, kCurveCount> slot{};  // index 0 is slot 1 (Zspkr)
    Color Of(Curve c) const { return slot[static_cast<std::size_t>(c)]; }
};

// The colours every run starts with and "Deflt. Colors" restores.
void SetDefaultColors(TraceColors& colors);
TraceColors DefaultTraceColors();

// Which curves are shown, by slot.
using ShownCurves = std::array<bool, kCurveCount>;

}  // namespace korvanel
