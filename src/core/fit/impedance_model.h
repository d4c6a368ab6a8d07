#pragma once
#include <array>
#include <complex>

// The driver's impedance as the sweep models it (voice coil Re + jwLe in
// series with the motional Lcms || Cmms || Rrms, in the box also || Lcbx ||
// Rrbx), in std::complex for the fit: the fit needs no bit-exact agreement
// with the sweep, and it needs the derivatives too.
namespace korvanel {

// 1/(rho c^2) in 1/Pa, the air compliance per volume the form's Cbx uses.
inline constexpr double kAirCompliance = 7.14e-6;

// The driver's electrical equivalents, SI.
struct FreeAirElements {
    double Re = 0, Le = 0, Lcms = 0, Cmms = 0, Rrms = 0;
};
// The box's, in parallel with the motional elements.
struct BoxElements {
    double Lcbx = 0, Rrbx = 0;
};

// The equivalents of mechanical values: Lcms = Bl^2 Cms, Cmms = Mms / Bl^2, Rrms = Bl^2 / Rms.
FreeAirElements DriverElements(double Re, double Le, double Cms, double Mms, double Rms, double Bl);
// Lcbx = Bl^2 Vbx / Sd^2 * kAirCompliance, Rrbx = Bl^2 / Rbx.
BoxElements BoxElementsOf(double Vbx, double Rbx, double Bl, double Sd);

std::complex<double> FreeAirModel(const FreeAirElements& e, double f);
std::complex<double> BoxModel(const FreeAirElements& driver, const BoxElements& box, double f);

// The impedance at angular frequency w and its derivatives by the natural
// logarithm of each free element, in the order Re, Le, Lcms, Cmms, Rrms ...
inline constexpr int kFreeAirCount = 5;
void FreeAirWithGradient(const FreeAirElements& e, double w, std::complex<double>& z,
                         std::array<std::complex<double>, kFreeAirCount>& dz);
// ... and Lcbx, Rrbx, the driver fixed.
inline constexpr int kBoxCount = 2;
void BoxWithGradient(const FreeAirElements& driver, const BoxElements& box, double w, std::complex<double>& z,
                     std::array<std::complex<double>, kBoxCount>& dz);

}  // namespace korvanel
