#pragma once
#include <cstddef>

#include "core/model/curve_store.h"
#include "core/model/frequency_range.h"
#include "core/model/limits.h"
#include "core/model/parameter_set.h"

// How far each sweep point is from the design's limits. At every point the
// ratios k = limit / value of the limits that are set are formed:
//   Xmax  / |cone excursion|
//   Vamp  / |amplifier voltage|
//   Iamp  / |amplifier current|
//   sqrt(Pe / Pvc), Pvc = |Vamp / Zbox|^2 Re / 2 (the voice coil's sine power)
//   Vline / |V| at the output of each equaliser stage switched in (the
//         compensator, then the Low-Up filter; the last one drives the amplifier)
// and the smallest of them tells how far the input can rise before the first
// limit is reached, and which limit that is.
namespace korvanel {

struct PointHeadroom {
    double k = 0.0;               // the smallest ratio; +Inf where nothing limits
    std::uint8_t binding = kNoBindingLimit;  // its limit's index
};

// The ratios at sweep point i of `curves` (the twelve, as the sweep left
// them for `p` and `s`).
PointHeadroom HeadroomAt(const CurveStore& curves, const ParameterSet& p, const SweepSettings& s,
                         const Limits& limits, std::size_t i);

// Fills curves.extra: Max SPL = Spl + 20 log10(k) in dB, Max Input =
// 20 log10(InputLevel k) in dBV, the binding limit per point, and the group
// delay of the acoustic output in ms (GroupDelaySeconds). Without a limit set
// Max SPL and Max Input are NaN and `headroom` is false.
void ComputeExtraCurves(const ParameterSet& p, const SweepSettings& s, const Limits& limits, CurveStore& curves);
// The same with the sweep's frequencies at hand (Sweeper::Frequencies()).
void ComputeExtraCurves(const ParameterSet& p, const SweepSettings& s, const Limits& limits, const Samples& freq,
                        CurveStore& curves);

}  // namespace korvanel
