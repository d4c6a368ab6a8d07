#pragma once
#include <string>

#include "core/fit/impedance_model.h"
#include "core/fit/measured_band.h"

// The Levenberg-Marquardt solve of the fit (Eigen's, kept out of this header).
// The residuals are the relative complex errors (Zmodel - Zmeas) / |Zmeas|,
// real and imaginary parts apart, or without phase the relative magnitude
// errors |Zmodel| / |Zmeas| - 1; the unknowns are the natural logarithms of
// the free elements, which keeps them positive.
namespace korvanel {

// Both take the start values in `elements` and leave the solution there, and
// the RMS error in per cent in `error_percent`: 100 sqrt(mean over the points
// of |residual|^2). False, with a one-line message, when the solve does not
// converge or ends in values that are not finite.
bool SolveFreeAir(const MeasuredBand& band, FreeAirElements& elements, double& error_percent, std::string& error);
// The driver fixed, the box free.
bool SolveBox(const MeasuredBand& band, const FreeAirElements& driver, BoxElements& elements,
              double& error_percent, std::string& error);

}  // namespace korvanel
