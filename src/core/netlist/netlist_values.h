#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/model/parameter_set.h"

// The values a netlist is written from: the design's inputs and the derived
// elements the sweep reads, each under the name the program gives it, in SI
// units.
namespace korvanel {

struct NetlistValue {
    std::string_view name;  // "Rlu1", "Lcms"
    std::string_view unit;  // "ohm", "H"
    double value;
};

// The 25 inputs in the order of the input fields.
std::vector<NetlistValue> InputValues(const ParameterSet& p);
// Lcms, Cmms, Rrms, Lcbx and Rrbx, as the design holds them.
std::vector<NetlistValue> DerivedValues(const ParameterSet& p);

// "" when every value is a finite number above 0, else the one-line reason,
// e.g. "Cco1 is 0, and a netlist needs every value above 0". A circuit simulator
// takes a capacitance of 0 as an open circuit where the program takes a
// short, and a resistance of 0 not at all, so such a design cannot be
// written as the program computes it.
std::string NetlistValueProblem(const ParameterSet& p);

}  // namespace korvanel
