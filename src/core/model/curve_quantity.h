#pragma once
#include <string_view>

#include "core/model/curve_store.h"

// What each curve measures in physical units. The graph draws some curves
// scaled so that they share one amplitude axis (cone excursion in 0.1 mm,
// amplifier current ×10); values read off the graph or written for other
// tools are in the units below.
namespace korvanel {

struct CurveQuantity {
    std::string_view caption;  // "Z Spkr in Air"
    std::string_view unit;     // "Ohm", "dB", "cm/s", "mm", "V", "A"
    double divisor;            // physical value = graph value / divisor
    bool impedance;            // one of the four impedance curves
};

const CurveQuantity& QuantityOf(Curve c);

// The amplitude sample of `c` in its physical unit.
inline double PhysicalAmplitude(Curve c, double graph_value) { return graph_value / QuantityOf(c).divisor; }

}  // namespace korvanel
