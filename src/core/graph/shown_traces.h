#pragma once
#include <cstdint>
#include <span>

#include "core/graph/trace_colors.h"
#include "core/measure/measurement_file.h"
#include "core/model/curve_store.h"

// What the graph shows of the curves: the legend names it and places its
// box by it, "Fit Scale to Curves" fits the amplitude scale to it.
namespace korvanel {

struct ReferenceCurves;  // core/graph/reference_curves.h

struct ShownTraces {
    const CurveStore* curves = nullptr;  // nothing live without them
    std::int32_t freq_low = 1, decades = 1;  // the axis
    ShownCurves show{};
    ShownExtras extras{};  // drawn where the curves hold values for them
    const ReferenceCurves* reference = nullptr;  // its shown curves, by `show`
    std::span<const Measurement> measurements;
};

// The lowest and highest finite value drawn against the amplitude scale, in
// graph units (Speaker X in 0.1 mm, Amp I x10): the shown live curves, the
// shown extra curves that hold values, the reference's shown curves and the
// measurements, each only over the part of the axis where it is drawn.
// False when none is drawn.
bool ShownAmplitudeRange(const ShownTraces& traces, double& low, double& high);

}  // namespace korvanel
