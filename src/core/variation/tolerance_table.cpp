/*
 * Tells how far each design value may stray, in per cent: a value's own setting wins, otherwise
 * its class's applies. The setters just fill two arrays and the lookup combines them at each call,
 * so a class set later still reaches values without a setting of their own. Whether a value takes
 * part in a sweep is decided apart from this, from the switches.
 */
#include "core/variation/tolerance_table.h"

namespace korvanel {

using F = InputField;

ToleranceClass ClassOf(InputField f) {
    switch (f) {
        case F::Sd: case F::Bl: case F::Re: case F::Le: case F::Cms: case F::Mms: case F::Rms:
            return ToleranceClass::Driver;
        case F::Vbx: case F::Rbx:
            return ToleranceClass::Box;
        case F::Cco1: case F::Cgy: case F::Clu1: case F::Lzo1: case F::Czo1: case F::Czo2:
            return ToleranceClass::Capacitor;
        default:
            // Fields not named above land here, InputLevel too, so a new part of another class
            // needs its own case.
            return ToleranceClass::Resistor;
    }
}

namespace {
// Indexed by the enum's value, so the order must match ToleranceClass.
constexpr std::array<std::string_view, kToleranceClassCount> kClassNames{"R", "C", "driver", "box"};
}

std::string_view ClassName(ToleranceClass c) { return kClassNames[static_cast<std::size_t>(c)]; }

// The match is exact and case-sensitive; on an unknown name `out` keeps its value.
bool FindToleranceClass(std::string_view name, ToleranceClass& out) {
    for (std::size_t i = 0; i < kClassNames.size(); ++i) {
        if (kClassNames[i] == name) {
            out = static_cast<ToleranceClass>(i);
            return true;
        }
    }
    return false;
}

bool InUse(InputField f, const SweepSettings& settings) {
    switch (f) {
        case F::Rco1: case F::Rco2: case F::Cco1: case F::Rgy1: case F::Rgy2: case F::Cgy:
            return settings.use_compensator;
        case F::Rlu1: case F::Rlu2: case F::Rlu3: case F::Clu1:
            return settings.use_low_up;
        case F::Rzo1: case F::Lzo1: case F::Czo1: case F::Rzo2: case F::Czo2:
            return settings.use_zobel;
        case F::InputLevel:
            return false;
        default:
            return true;
    }
}

ToleranceTable::ToleranceTable() {
    SetClass(ToleranceClass::Resistor, 1.0);
    SetClass(ToleranceClass::Capacitor, 5.0);
}

// These are settings of single values, so a later SetClass of Driver to 10 moves Sd and Le but
// leaves Cms at 15.
void ToleranceTable::UseDriverSpreads() {
    SetValue(F::Cms, 15.0);
    SetValue(F::Rms, 15.0);
    SetValue(F::Re, 5.0);
    SetValue(F::Bl, 5.0);
    SetValue(F::Mms, 5.0);
}

double ToleranceTable::Percent(InputField f) const {
    // The input level is the test signal, not a part.
    if (f == F::InputLevel) return 0.0;
    const auto& own = override_[static_cast<std::size_t>(f)];
    // An own value of 0 counts as set: with the class at 5 it still gives 0.
    return own ? *own : class_[static_cast<std::size_t>(ClassOf(f))];
}

bool ToleranceTable::Any() const {
    for (const InputField f : FileLineOrder()) {
        if (Percent(f) != 0.0) return true;
    }
    return false;
}

}  // namespace korvanel
