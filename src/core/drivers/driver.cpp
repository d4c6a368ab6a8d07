/*
 * Takes a driver's values out of a design and looks one of them up by its field.
 */
#include "core/drivers/driver.h"

namespace korvanel {

// Name, maker and note stay empty for the caller to fill in.
Driver DriverOf(const ParameterSet& design, const Limits& limits) {
    Driver d;
    d.Sd = design.Sd;
    d.Bl = design.Bl;
    d.Re = design.Re;
    d.Le = design.Le;
    d.Cms = design.Cms;
    d.Mms = design.Mms;
    d.Rms = design.Rms;
    // A limit that is not set is an unknown one for the driver too.
    d.Xmax = limits.IsSet(Limit::Xmax) ? limits[Limit::Xmax] : 0;
    d.Pe = limits.IsSet(Limit::Pe) ? limits[Limit::Pe] : 0;
    return d;
}

double DriverValue(const Driver& d, InputField f) {
    switch (f) {
        case InputField::Sd: return d.Sd;
        case InputField::Bl: return d.Bl;
        case InputField::Re: return d.Re;
        case InputField::Le: return d.Le;
        case InputField::Cms: return d.Cms;
        case InputField::Mms: return d.Mms;
        case InputField::Rms: return d.Rms;
        // A field outside kDriverFields gives 0, which looks the same as a real zero.
        default: return 0;
    }
}

}  // namespace korvanel
