/*
 * Collects a design's inputs and derived elements with their names and units, and checks them.
 * Both lists feed the deck's text and NetlistValueProblem, so what is checked is what is written.
 */
#include "core/netlist/netlist_values.h"

#include <cmath>

#include "core/text/number_text.h"

namespace korvanel {

namespace {

// The SI unit of each input, in the order of InputFields().
constexpr std::string_view kInputUnits[kInputFieldCount] = {
    "m^2", "T*m", "ohm", "H", "m/N", "kg", "kg/s", "m^3", "kg/s",
    "ohm", "ohm", "F", "ohm", "ohm", "F",
    "ohm", "ohm", "ohm", "F",
    "ohm", "H", "F", "ohm", "F",
    "V",
};

}  // namespace

std::vector<NetlistValue> InputValues(const ParameterSet& p) {
    std::vector<NetlistValue> values;
    // Units are paired with fields by position alone: a field added or moved in InputFields()
    // needs the same change in kInputUnits.
    std::size_t k = 0;
    for (const InputFieldInfo& info : InputFields()) values.push_back({info.name, kInputUnits[k++], p.Input(info.id)});
    return values;
}

std::vector<NetlistValue> DerivedValues(const ParameterSet& p) {
    return {{"Lcms", "H", p.Lcms}, {"Cmms", "F", p.Cmms}, {"Rrms", "ohm", p.Rrms},
            {"Lcbx", "H", p.Lcbx}, {"Rrbx", "ohm", p.Rrbx}};
}

std::string NetlistValueProblem(const ParameterSet& p) {
    std::vector<NetlistValue> values = InputValues(p);
    for (const NetlistValue& v : DerivedValues(p)) values.push_back(v);
    for (const NetlistValue& v : values) {
        // A NaN or an infinity fails too. Derived values are tested as well, since a quotient of
        // valid inputs can overflow or round to 0.
        if (std::isfinite(v.value) && v.value > 0.0) continue;
        std::string text(v.name);
        text += " is ";
        text += FormatShortest(v.value);
        text += ", and a netlist needs every value above 0";
        return text;
    }
    return "";
}

}  // namespace korvanel
