/*
 * Looks up a curve's caption, unit and scale in a constant table indexed by the enum's value.
 */
#include "core/model/curve_quantity.h"

#include <array>

namespace korvanel {

namespace {
// Rows must stand in the order of Curve. With a divisor of 10, a graph value of 25 for Speaker X
// reads as 2.5 mm.
constexpr std::array<CurveQuantity, kCurveCount> kQuantities{{
    {"Z Spkr in Air", "Ohm", 1.0, true},
    {"Z Spkr in Box", "Ohm", 1.0, true},
    {"Z Zobel", "Ohm", 1.0, true},
    {"Z Zobel+Spkr in Box", "Ohm", 1.0, true},
    {"LowUp", "dB", 1.0, false},
    {"Compensator", "dB", 1.0, false},
    {"All", "dB", 1.0, false},
    {"Cone Velocity", "cm/s", 1.0, false},
    {"Speaker X", "mm", 10.0, false},  // drawn in 0.1 mm
    {"Spl Spkr+box", "dB", 1.0, false},
    {"Amplifier V Out", "V", 1.0, false},
    {"Amplifier I Out", "A", 10.0, false},  // drawn ×10
}};
}  // namespace

const CurveQuantity& QuantityOf(Curve c) { return kQuantities[static_cast<std::size_t>(c)]; }

}  // namespace korvanel
