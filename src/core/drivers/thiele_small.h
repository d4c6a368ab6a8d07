#pragma once
#include <cmath>
#include <limits>
#include <string>

#include "core/drivers/driver.h"

// Thiele-Small parameters, as data sheets give a driver, and the element
// values the program computes with. The air constant is the one the box and
// the fit use: Vas = Cms Sd² / 7.14e-6 (Vas in m³).
//   Cms = Vas·7.14e-6 / Sd²      Mms = 1 / ((2π fs)² Cms)
//   Rms = 2π fs Mms / Qms        Bl  = sqrt(2π fs Mms Re / Qes)
//   1/Qts = 1/Qms + 1/Qes
namespace korvanel {

inline constexpr double kNotGiven = std::numeric_limits<double>::quiet_NaN();

struct ThieleSmall {
    double fs = 0, Qms = 0, Qes = 0, Qts = 0;  // Hz, -, -, -
    double Vas = 0;                            // m³
    double Re = 0, Le = 0, Sd = 0;             // Ohm, H, m²
    double Bl = 0;                             // N/A
};

// The T/S parameters of a driver's element values.
ThieleSmall ThieleSmallOf(const Driver& d);

// A data sheet's values; kNotGiven (NaN) for what the sheet does not give.
// SI units (Vas in m³, Le in H, Sd in m²; Xmax mm, Pe W).
struct DataSheet {
    double fs = kNotGiven, Qms = kNotGiven, Qes = kNotGiven, Qts = kNotGiven, Vas = kNotGiven;
    double Re = kNotGiven, Le = kNotGiven, Sd = kNotGiven, Bl = kNotGiven;
    double Xmax = kNotGiven, Pe = kNotGiven;
};

// The element values of a data sheet's driver into `out` (name, maker and note
// untouched). Needs fs, Re, Le, Sd and enough of Qms, Qes, Qts, Vas and Bl to
// fix the rest: Qts with one of Qms and Qes gives the other; Bl may stand in
// for Vas or for Qes. False with a message that says what is missing or
// inconsistent (a value not positive, Qts not below both Qms and Qes, Bl
// disagreeing with the others beyond 1e-9), `out` untouched.
bool DriverFromDataSheet(const DataSheet& sheet, Driver& out, std::string& error);

}  // namespace korvanel
