#pragma once
#include <string>

#include "core/model/limits.h"
#include "core/model/parameter_set.h"

// A loudspeaker driver as the library keeps it: its name (unique in the
// library, free text as typed), maker and note, the seven driver values of a
// design in SI units (as ParameterSet holds them), and its own limits Xmax
// (mm) and Pe (W), 0 when not known.
namespace korvanel {

struct Driver {
    std::string name, maker, note;
    double Sd = 0, Bl = 0, Re = 0, Le = 0, Cms = 0, Mms = 0, Rms = 0;  // m², N/A, Ohm, H, m/N, kg, kg/s
    double Xmax = 0, Pe = 0;                                           // mm, W; 0: not known
    bool operator==(const Driver&) const = default;
};

// The seven fields a driver occupies in a design.
inline constexpr InputField kDriverFields[] = {InputField::Sd,  InputField::Bl,  InputField::Re, InputField::Le,
                                               InputField::Cms, InputField::Mms, InputField::Rms};

// The driver values of a design (its limits Xmax and Pe from `limits`).
Driver DriverOf(const ParameterSet& design, const Limits& limits);

// The driver's value of field f (one of kDriverFields), SI.
double DriverValue(const Driver& d, InputField f);

}  // namespace korvanel
