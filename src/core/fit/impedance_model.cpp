#include "core/fit/impedance_model.h"

#include "core/model/math_helpers.h"

namespace korvanel {

namespace {

using Cplx = std::complex<double>;

// The motional branch as a sum of admittances y, zm = 1/y: the derivative of
// zm by an element's logarithm is -zm^2 times that of the element's term.
struct Motional {
    Cplx y_lcms, y_cmms, y_rrms;
    Cplx zm;
};

Motional FreeAirMotional(const FreeAirElements& e, double w) {
    Motional m;
    m.y_lcms = Cplx(0.0, -1.0 / (w * e.Lcms));
    m.y_cmms = Cplx(0.0, w * e.Cmms);
    m.y_rrms = Cplx(1.0 / e.Rrms, 0.0);
    m.zm = 1.0 / (m.y_lcms + m.y_cmms + m.y_rrms);
    return m;
}

}  // namespace

FreeAirElements DriverElements(double Re, double Le, double Cms, double Mms, double Rms, double Bl) {
    const double bl2 = Bl * Bl;
    return {Re, Le, bl2 * Cms, Mms / bl2, bl2 / Rms};
}

BoxElements BoxElementsOf(double Vbx, double Rbx, double Bl, double Sd) {
    const double bl2 = Bl * Bl;
    return {bl2 * (Vbx / (Sd * Sd) * kAirCompliance), bl2 / Rbx};
}

Cplx FreeAirModel(const FreeAirElements& e, double f) {
    const double w = 2.0 * kPi * f;
    return Cplx(e.Re, w * e.Le) + FreeAirMotional(e, w).zm;
}

Cplx BoxModel(const FreeAirElements& driver, const BoxElements& box, double f) {
    const double w = 2.0 * kPi * f;
    const Motional m = FreeAirMotional(driver, w);
    const Cplx y = m.y_lcms + m.y_cmms + m.y_rrms + Cplx(0.0, -1.0 / (w * box.Lcbx)) + Cplx(1.0 / box.Rrbx, 0.0);
    return Cplx(driver.Re, w * driver.Le) + 1.0 / y;
}

void FreeAirWithGradient(const FreeAirElements& e, double w, Cplx& z, std::array<Cplx, kFreeAirCount>& dz) {
    const Motional m = FreeAirMotional(e, w);
    const Cplx zle(0.0, w * e.Le);
    z = e.Re + zle + m.zm;
    // The terms 1/(jwL) and 1/R are their own derivatives by ln L and ln R
    // with the sign turned, jwC its own by ln C.
    const Cplx zm2 = m.zm * m.zm;
    dz = {Cplx(e.Re, 0.0), zle, zm2 * m.y_lcms, -zm2 * m.y_cmms, zm2 * m.y_rrms};
}

void BoxWithGradient(const FreeAirElements& driver, const BoxElements& box, double w, Cplx& z,
                     std::array<Cplx, kBoxCount>& dz) {
    const Motional m = FreeAirMotional(driver, w);
    const Cplx y_lcbx(0.0, -1.0 / (w * box.Lcbx));
    const Cplx y_rrbx(1.0 / box.Rrbx, 0.0);
    const Cplx zm = 1.0 / (m.y_lcms + m.y_cmms + m.y_rrms + y_lcbx + y_rrbx);
    z = Cplx(driver.Re, w * driver.Le) + zm;
    const Cplx zm2 = zm * zm;
    dz = {zm2 * y_lcbx, zm2 * y_rrbx};
}

}  // namespace korvanel
