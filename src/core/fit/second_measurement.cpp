/*
 * Finds Bl by comparing the free-air fit of a driver with fits of the same driver carrying known
 * masses or sitting in a known volume. Both methods check the given values first, fit the free-air
 * file, then the further ones over the same band, and derive Bl from the one element that changed.
 * FreeAirResultOf then turns the free-air elements and Bl into mechanical values. The result is
 * built locally and copied to the caller last, so a refusal leaves the output as it was.
 */
#include "core/fit/second_measurement.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/fit/impedance_model.h"

namespace korvanel {

namespace {

bool Positive(double v) { return std::isfinite(v) && v > 0; }

// Returns false so that a caller can refuse in one statement; it replaces the message and the file
// together, so no old file number stays behind.
bool Refuse(SecondFitError& error, std::string message, std::size_t file = kNoFile) {
    error = {std::move(message), file};
    return false;
}

struct FittedFile {
    FreeAirElements e;
    double error_percent = 0;
};

bool FitFile(const ImpedanceData& data, const FitBand& band, std::size_t file, FittedFile& out,
             SecondFitError& error) {
    std::string message;
    if (FitFreeAirElements(data, band, out.e, out.error_percent, message)) return true;
    return Refuse(error, message, file);
}

}  // namespace

bool FitAddedMass(const ImpedanceData& free_air, const std::vector<SecondMeasurement>& loaded,
                  const FitBand& band, double Sd, SecondFitResult& out, SecondFitError& error) {
    if (loaded.empty()) return Refuse(error, "the added-mass method needs a measurement with a mass added");
    for (std::size_t i = 0; i < loaded.size(); ++i) {
        if (!Positive(loaded[i].value)) return Refuse(error, "an added mass must be positive", i + 1);
    }
    if (!Positive(Sd)) return Refuse(error, "Sd must be positive to fit the impedance");
    FittedFile bare;
    if (!FitFile(free_air, band, 0, bare, error)) return false;
    // Parallel lists with the unloaded driver at index 0, so loaded[i] sits at i + 1, the same
    // number its errors carry.
    std::vector<double> mass{0.0}, cmms{bare.e.Cmms};
    for (std::size_t i = 0; i < loaded.size(); ++i) {
        FittedFile f;
        if (!FitFile(loaded[i].data, band, i + 1, f, error)) return false;
        // Written as a negation so that NaN is refused too. It also keeps the differences under
        // the square roots of the spread below positive.
        if (!(f.e.Cmms > bare.e.Cmms)) {
            return Refuse(error,
                          "its motional capacitance (Mms / Bl^2) does not grow with the added mass",
                          i + 1);
        }
        mass.push_back(loaded[i].value);
        cmms.push_back(f.e.Cmms);
    }

    // The least-squares line through the points (m, Cmms), about their means.
    const double n = static_cast<double>(mass.size());
    double mean_m = 0, mean_c = 0;
    for (std::size_t i = 0; i < mass.size(); ++i) {
        mean_m += mass[i] / n;
        mean_c += cmms[i] / n;
    }
    double smm = 0, smc = 0;
    for (std::size_t i = 0; i < mass.size(); ++i) {
        smm += (mass[i] - mean_m) * (mass[i] - mean_m);
        smc += (mass[i] - mean_m) * (cmms[i] - mean_c);
    }
    // The divisor is not zero, since mass 0 stands beside at least one positive mass. Example:
    // Cmms of 0.0004 F bare and 0.0008 F with 0.01 kg give a slope of 0.04 and an intercept of
    // 0.0004, hence Bl = 5 and Mms = 0.0004 * 25 = 0.01 kg.
    const double slope = smc / smm;
    const double intercept = mean_c - slope * mean_m;
    // Several masses can fail here although each raised Cmms: values in the ratio 1, 2, 10 at
    // equal mass steps put the intercept below zero.
    if (!Positive(slope) || !Positive(intercept)) {
        return Refuse(error, "the added masses give no positive Bl and Mms: their measurements disagree");
    }
    const double bl = 1.0 / std::sqrt(slope);

    // The free-air file's elements with the line's Cmms at no mass, so Mms is the line's.
    FreeAirElements e = bare.e;
    e.Cmms = intercept;
    SecondFitResult r;
    std::string message;
    if (!FreeAirResultOf(e, bl, Sd, bare.error_percent, r.driver, message)) return Refuse(error, message);
    if (loaded.size() > 1) {
        r.has_spread = true;
        // The first mass seeds both ends, so the loop starts at the second. Lowest and highest
        // values of 4.9 and 5.1 around a fitted 5.0 make a spread of 4 per cent.
        r.bl_min = r.bl_max = std::sqrt(mass[1] / (cmms[1] - cmms[0]));
        for (std::size_t i = 2; i < mass.size(); ++i) {
            const double alone = std::sqrt(mass[i] / (cmms[i] - cmms[0]));
            r.bl_min = std::min(r.bl_min, alone);
            r.bl_max = std::max(r.bl_max, alone);
        }
        r.bl_spread_percent = 100.0 * (r.bl_max - r.bl_min) / bl;
    }
    out = r;
    return true;
}

bool FitTestBox(const ImpedanceData& free_air, const SecondMeasurement& in_box, const FitBand& band, double Sd,
                SecondFitResult& out, SecondFitError& error) {
    if (!Positive(in_box.value)) return Refuse(error, "the test box's volume must be positive", 1);
    if (!Positive(Sd)) return Refuse(error, "Sd must be positive to fit the impedance");
    FittedFile bare, boxed;
    // One band serves both files, so it must hold the free-air peak and the higher one in the box.
    if (!FitFile(free_air, band, 0, bare, error) || !FitFile(in_box.data, band, 1, boxed, error)) return false;
    // The box's air stiffens the suspension: its inductance in parallel
    // lowers the motional one.
    const double lcms = bare.e.Lcms;
    const double l_both = boxed.e.Lcms;
    if (!(l_both < lcms)) {
        return Refuse(error,
                      "its motional inductance (Bl^2 Cms) is not below the free-air one",
                      1);
    }
    // The check above keeps this difference positive. With 60 mH in free air and 20 mH in the box,
    // the air's share is 30 mH.
    const double lcbx = 1.0 / (1.0 / l_both - 1.0 / lcms);
    // BoxElementsOf's formula for Lcbx solved for Bl, so both must use the same kAirCompliance.
    const double bl = std::sqrt(lcbx * Sd * Sd / (in_box.value * kAirCompliance));
    SecondFitResult r;
    std::string message;
    if (!FreeAirResultOf(bare.e, bl, Sd, bare.error_percent, r.driver, message)) return Refuse(error, message);
    out = r;
    return true;
}

}  // namespace korvanel
