#pragma once
#include <string>
#include <string_view>

#include "core/model/parameter_set.h"
#include "core/optimize/e_series.h"

// The values the optimiser may give a part: resistors and capacitors that
// can be bought and that the op-amp stages can drive. A solve left alone
// walks a value the response barely feels to tens of ohms or a gyrator of
// 10^5 H; the bounds keep every changed component buildable.
namespace korvanel {

struct PartBounds {
    double r_low = 100.0, r_high = 1e6;   // Ohm, every resistor
    double c_low = 1e-9, c_high = 10e-6;  // F, every capacitor
};

// Cco1, Cgy and Clu1; every other network component is a resistor.
bool IsCapacitor(InputField f);

// The range of `f`: the capacitors' or the resistors'.
double LowBound(const PartBounds& b, InputField f);
double HighBound(const PartBounds& b, InputField f);

// Reads the range of one kind ('R' or 'C') from two texts in the strict number syntax (blanks around
// allowed). "" when both are numbers above 0 and low lies below high, else a one-line message, the
// same for the command line and the dialog.
std::string ReadBoundRange(char kind, std::string_view low_text, std::string_view high_text, double& low,
                           double& high);

// "" when both ranges are positive, finite and not empty or inverted, and each holds a value of
// `series`; else a one-line message.
std::string BoundsProblem(const PartBounds& b, ESeries series);

enum class BoundSide { Inside, Low, High };

// Whether a bound holds v: for a series, no series value lies between v and the bound; for exact
// values, v lies within 0.1 % of it (the solve only approaches a bound).
BoundSide SideOf(double v, double low, double high, ESeries series);

}  // namespace korvanel
