/*
 * Fits an electrical equivalent circuit to a measured impedance curve and converts its elements to
 * mechanical values, for a driver in free air or in a box. Both fits select the measured points in
 * the band, take start values from them, solve, and then convert. The free-air elements do not
 * settle Bl, so that conversion needs a kept Bl or Mms; the box fit takes the whole driver as
 * known. Results are built in locals and handed out only on success. The impedance functions go
 * the other way, from mechanical values back to the circuit.
 */
#include "core/fit/driver_fit.h"

#include <cmath>
#include <initializer_list>
#include <utility>

#include "core/fit/impedance_model.h"
#include "core/fit/least_squares.h"
#include "core/fit/measured_band.h"
#include "core/fit/start_values.h"
#include "core/model/math_helpers.h"

namespace korvanel {

namespace {

bool Positive(double v) { return std::isfinite(v) && v > 0; }

bool AllFinite(std::initializer_list<double> values) {
    for (double v : values) {
        if (!std::isfinite(v)) return false;
    }
    return true;
}

// The first of the named values that is not positive and finite, as a message.
bool CheckPositive(std::initializer_list<std::pair<const char*, double>> values, std::string& error) {
    for (const auto& [name, v] : values) {
        if (!Positive(v)) {
            error = std::string(name) + " must be positive to fit the impedance";
            return false;
        }
    }
    return true;
}

// Only the product counts, so mass and compliance serve as well as capacitance and inductance: the
// Bl² in Mms and Cms cancels.
double ResonanceFrequency(double inductance, double capacitance) {
    return 1.0 / (2.0 * kPi * std::sqrt(inductance * capacitance));
}

}  // namespace

bool FitFreeAirElements(const ImpedanceData& data, const FitBand& band, FreeAirElements& out,
                        double& error_percent, std::string& error) {
    MeasuredBand measured;
    if (!SelectBand(data, band, measured, error)) return false;
    FreeAirElements e = FreeAirStart(measured);
    double rms = 0;
    if (!SolveFreeAir(measured, e, rms, error)) return false;
    out = e;
    error_percent = rms;
    return true;
}

bool FreeAirResultOf(const FreeAirElements& e, double Bl, double Sd, double error_percent, FreeAirResult& out,
                     std::string& error) {
    FreeAirResult r;
    r.Re = e.Re;
    r.Le = e.Le;
    r.Bl = Bl;
    // Bl² links the two sides: with Bl 10, a Cmms of 0.0002 becomes Mms 0.02, an Lcms of 0.05
    // becomes Cms 0.0005, and an Rrms of 50 becomes Rms 2.
    const double bl2 = r.Bl * r.Bl;
    r.Cms = e.Lcms / bl2;
    r.Mms = e.Cmms * bl2;
    r.Rms = bl2 / e.Rrms;
    r.fs = ResonanceFrequency(r.Mms, r.Cms);
    r.Qms = 2.0 * kPi * r.fs * r.Mms / r.Rms;
    r.Qes = 2.0 * kPi * r.fs * r.Mms * r.Re / bl2;
    r.Qts = r.Qms * r.Qes / (r.Qms + r.Qes);
    r.Vas = r.Cms * Sd * Sd / kAirCompliance;
    r.error_percent = error_percent;
    // Bl is not checked on entry, so a zero one shows up here, as a division that is not finite.
    if (!AllFinite({r.Re, r.Le, r.Cms, r.Mms, r.Rms, r.Bl, r.fs, r.Qms, r.Qes, r.Qts, r.Vas})) {
        error = "the fit ended in values that are not finite";
        return false;
    }
    out = r;
    return true;
}

bool FitFreeAir(const ImpedanceData& data, const FitBand& band, FitKeep keep, double kept, double Sd,
                FreeAirResult& out, std::string& error) {
    if (!CheckPositive({{keep == FitKeep::Bl ? "Bl" : "Mms", kept}, {"Sd", Sd}}, error)) return false;
    FreeAirElements e;
    double error_percent = 0;
    if (!FitFreeAirElements(data, band, e, error_percent, error)) return false;
    // Solves Mms = Cmms * Bl² for Bl: a kept Mms of 0.02 with Cmms 0.0002 gives Bl 10.
    const double bl = keep == FitKeep::Bl ? kept : std::sqrt(kept / e.Cmms);
    return FreeAirResultOf(e, bl, Sd, error_percent, out, error);
}

bool FitInBox(const ImpedanceData& data, const FitBand& band, const ParameterSet& driver, BoxResult& out,
              std::string& error) {
    if (!CheckPositive({{"Re", driver.Re}, {"Cms", driver.Cms}, {"Mms", driver.Mms}, {"Rms", driver.Rms},
                        {"Bl", driver.Bl}, {"Sd", driver.Sd}},
                       error)) {
        return false;
    }
    // Apart from the list above because Le may be 0, which CheckPositive refuses.
    if (!std::isfinite(driver.Le) || driver.Le < 0) {
        error = "Le must be zero or positive to fit the impedance";
        return false;
    }
    MeasuredBand measured;
    if (!SelectBand(data, band, measured, error)) return false;
    // The driver's elements stay fixed; only the box elements in `b` are fitted.
    const FreeAirElements d = DriverElements(driver.Re, driver.Le, driver.Cms, driver.Mms, driver.Rms, driver.Bl);
    BoxElements b = BoxStart(measured, d);
    double error_percent = 0;
    if (!SolveBox(measured, d, b, error_percent, error)) return false;

    const double bl2 = driver.Bl * driver.Bl;
    BoxResult r;
    // Lcbx / Bl² is the box's compliance, turned into a volume as Vas is from Cms.
    r.Vbx = b.Lcbx * driver.Sd * driver.Sd / (bl2 * kAirCompliance);
    r.Rbx = bl2 / b.Rrbx;
    // The two inductances act in parallel: 0.06 and 0.03 give 0.02, which puts fc at √3 times the
    // free-air resonance.
    const double l_total = d.Lcms * b.Lcbx / (d.Lcms + b.Lcbx);
    r.fc = ResonanceFrequency(d.Cmms, l_total);
    r.Qtc = ParallelReal(d.Re, d.Rrms) * std::sqrt(d.Cmms / l_total);
    r.error_percent = error_percent;
    if (!AllFinite({r.Vbx, r.Rbx, r.fc, r.Qtc})) {
        error = "the fit ended in values that are not finite";
        return false;
    }
    out = r;
    return true;
}

std::complex<double> FreeAirImpedance(const FreeAirResult& r, double f) {
    return FreeAirModel(DriverElements(r.Re, r.Le, r.Cms, r.Mms, r.Rms, r.Bl), f);
}

// `driver` must be the one the fit was given, since `r` holds only the box's part.
std::complex<double> BoxImpedance(const ParameterSet& driver, const BoxResult& r, double f) {
    return BoxModel(DriverElements(driver.Re, driver.Le, driver.Cms, driver.Mms, driver.Rms, driver.Bl),
                    BoxElementsOf(r.Vbx, r.Rbx, driver.Bl, driver.Sd), f);
}

}  // namespace korvanel
