#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "core/fit/driver_fit.h"
#include "core/fit/impedance_data.h"

// Bl and Mms of a driver whose data sheet is not at hand: the free-air fit
// gives only Bl^2 Cms, Mms / Bl^2 and Bl^2 / Rms, so a second measurement of
// the same driver with something known changed splits Bl from the rest. A
// mass stuck on the cone raises Mms by that mass (the added-mass method); a
// closed test box adds the air's stiffness, known from its volume (the
// known-volume method).
namespace korvanel {

// A further impedance measurement and what was known about it: the added
// mass in kg, or the test box's volume in m³.
struct SecondMeasurement {
    ImpedanceData data;
    double value = 0;
};

struct SecondFitResult {
    FreeAirResult driver;
    // With several added masses: the Bl each mass alone gives against the
    // unloaded measurement, its lowest and highest, and their range in per
    // cent of the fitted Bl. Not set for a single mass or the test box.
    bool has_spread = false;
    double bl_min = 0, bl_max = 0, bl_spread_percent = 0;
};

// Which file a refusal is about: 0 the free-air one, k the k-th further
// one, kNoFile for the values given (a mass or volume) or the outcome.
inline constexpr std::size_t kNoFile = static_cast<std::size_t>(-1);

struct SecondFitError {
    std::string message;  // one line
    std::size_t file = kNoFile;
};

// Added masses: every file is fitted in free air over `band`, and Bl and
// Mms come from the least-squares line of the motional capacitance Cmms =
// (Mms + m) / Bl^2 against the mass m through all of them, the unloaded one
// at m = 0: its slope is 1 / Bl^2 and its intercept Mms / Bl^2. Re, Le, Cms
// and Rms are the free-air file's. False, `out` untouched, when a mass is not
// positive, a file cannot be fitted, a loaded file's Cmms is not above the
// free-air one's, or the line gives no positive Bl and Mms.
bool FitAddedMass(const ImpedanceData& free_air, const std::vector<SecondMeasurement>& loaded,
                  const FitBand& band, double Sd, SecondFitResult& out, SecondFitError& error);

// A test box of volume `in_box.value`: its fit with the free-air model gives
// L' = Lcms || Lcbx, so Lcbx = 1 / (1/L' - 1/Lcms) and Bl^2 = Lcbx Sd^2 /
// (Vb kAirCompliance); the rest is the free-air file's. False, `out`
// untouched, when the volume or Sd is not positive, a file cannot be fitted
// or L' is not below Lcms.
bool FitTestBox(const ImpedanceData& free_air, const SecondMeasurement& in_box, const FitBand& band, double Sd,
                SecondFitResult& out, SecondFitError& error);

}  // namespace korvanel
