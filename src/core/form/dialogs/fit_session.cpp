/*
 * Runs impedance fits and holds the latest outcome until it is applied, cancelled or replaced. Fit
 * reads the typed band, calls a free-air or box solver, and keeps the field texts in fields_ and,
 * for free air, a driver in fitted_driver_. It then evaluates the model from the values as the
 * fields would hold them, so the curve handed to preview_ matches what Apply puts into the design.
 * Apply and SaveAsDriver work only on what the last Fit left behind, so a successful Fit has to
 * come first.
 */
#include "core/form/dialogs/fit_session.h"

#include <cmath>
#include <complex>
#include <numbers>

#include "core/fit/second_measurement.h"
#include "core/files/base_name.h"
#include "core/form/common/typed_number.h"
#include "core/text/display_text.h"

namespace korvanel {

namespace {

// An empty text leaves the end open; anything else must be a frequency.
bool ParseBandEnd(const std::string& text, double open_value, double& out) {
    if (TrimBlanks(text).empty()) {
        out = open_value;
        return true;
    }
    return ReadPositive(text, out);
}

// The free-air fit with Bl and Mms from the request's second measurement;
// its refusals name the file they are about.
bool FitBySecond(const FitRequest& request, const Measurement& first, const FitBand& band, double Sd,
                 SecondFitResult& out, std::string& error) {
    // Chooses both the wording of the messages and the solver below. Any value other than
    // AddedMass is handled as the test box, so the caller has to rule out None first.
    const bool mass = request.second == FitSecond::AddedMass;
    double value = 0;
    if (!ReadPositive(request.second_value, value)) {
        error = mass ? "Type the mass added to the cone in g, a positive number."
                     : "Type the test box's volume in L, a positive number.";
        return false;
    }
    if (TrimBlanks(request.second_path).empty()) {
        error = mass ? "Choose the file of the driver measured with the mass added."
                     : "Choose the file of the driver measured in the test box.";
        return false;
    }
    if (MeasurementKindOf(request.second_path) != MeasurementKind::Impedance) {
        error = DisplayText(BaseName(request.second_path)) + ": the fit takes an impedance measurement (.zma).";
        return false;
    }
    Measurement second;
    FileError read_error;
    if (!ReadMeasurementFile(request.second_path, second, read_error)) {
        error = read_error.UserText();
        return false;
    }
    // Both units scale by the same factor: 10 g becomes 0.010 kg and 20 L becomes 0.020 m3. The
    // mass fit takes a list of measurements, the box fit just one, hence front() below.
    const std::vector<SecondMeasurement> measured{{ImpedanceDataOf(second), value * 1e-3}};  // g or L to SI
    SecondFitError failed;
    const ImpedanceData data = ImpedanceDataOf(first);
    if (mass ? FitAddedMass(data, measured, band, Sd, out, failed)
             : FitTestBox(data, measured.front(), band, Sd, out, failed)) {
        return true;
    }
    // A failed.file of 1 means the second measurement; any other value puts the first one's name
    // before the message.
    const std::string name = failed.file == 1 ? BaseName(request.second_path) : first.name;
    error = DisplayText(name) + ": " + failed.message;
    return false;
}

// Sd comes from the design that the fit was given; the other six values are copied from the fit.
Driver FittedDriver(const FreeAirResult& r, double Sd) {
    Driver d;
    d.Sd = Sd;
    d.Re = r.Re;
    d.Le = r.Le;
    d.Cms = r.Cms;
    d.Mms = r.Mms;
    d.Rms = r.Rms;
    d.Bl = r.Bl;
    return d;
}

}  // namespace

FitSession::FitSession(Measurement measurement, DesignEditor& design,
                       std::function<void(const Measurement* preview)> preview)
    : measurement_(std::move(measurement)), design_(design), preview_(std::move(preview)) {}

FitOutcome FitSession::Fit(const FitRequest& request) {
    FitOutcome outcome;
    // Dropping the old result first means that each refusal below leaves CanApply and
    // CanSaveAsDriver false.
    fields_.clear();
    fitted_driver_.reset();
    FitBand band;
    // Open ends become 0 and infinity, so one comparison covers every case: an empty low end with
    // "200" gives 0 < 200 and passes, while "500" with "200", or two equal ends, is refused.
    if (!ParseBandEnd(request.band_low, 0.0, band.low) ||
        !ParseBandEnd(request.band_high, std::numeric_limits<double>::infinity(), band.high) ||
        !(band.low < band.high)) {
        outcome.error = "The fit band takes two frequencies in Hz, the lower first (leave one empty for no limit).";
        preview_(nullptr);
        return outcome;
    }
    const ImpedanceData data = ImpedanceDataOf(measurement_);
    const ParameterSet& design = design_.Design();
    std::function<std::complex<double>(double)> model;
    if (request.target == FitTarget::FreeAir) {
        FreeAirResult r{};
        SecondFitResult second;
        // The design's own value of the parameter held fixed; it goes unused when a second
        // measurement supplies the missing information.
        const double kept = request.keep == FitKeep::Bl ? design.Bl : design.Mms;
        if (request.second != FitSecond::None
                ? !FitBySecond(request, measurement_, band, design.Sd, second, outcome.error)
                : !FitFreeAir(data, band, request.keep, kept, design.Sd, r, outcome.error)) {
            preview_(nullptr);
            return outcome;
        }
        // From here r holds the free-air values whichever solver ran, so the fields, the preview
        // and the driver share one path.
        if (request.second != FitSecond::None) r = second.driver;
        outcome.report =
            request.second != FitSecond::None ? FitReport(second, FitDigits::Dialog) : FitReport(r, FitDigits::Dialog);
        fields_ = FittedFieldTexts(r, FitDigits::Dialog);
        // The preview and a saved driver are the design as Apply types it.
        const FreeAirResult typed = AsTypedInDialog(r);
        // Captured by value, because typed ends with this branch while model is called after it.
        model = [typed](double f) { return FreeAirImpedance(typed, f); };
        fitted_driver_ = FittedDriver(typed, design.Sd);
    } else {
        BoxResult r{};
        if (!FitInBox(data, band, design, r, outcome.error)) {
            preview_(nullptr);
            return outcome;
        }
        outcome.report = FitReport(r, FitDigits::Dialog);
        fields_ = FittedFieldTexts(r, FitDigits::Dialog);
        const ParameterSet driver = design;
        const BoxResult typed = AsTypedInDialog(r);
        model = [driver, typed](double f) { return BoxImpedance(driver, typed, f); };
    }
    // A fresh curve drops the points of the previous fit, which the push_back calls below would
    // otherwise extend. It is a member, so the pointer given to preview_ still points to a live
    // object after Fit returns.
    preview_curve_ = Measurement{};
    preview_curve_.kind = MeasurementKind::Impedance;
    preview_curve_.name = "fit";
    preview_curve_.freq = measurement_.freq;
    for (double f : measurement_.freq) {
        const std::complex<double> z = model(f);
        preview_curve_.value.push_back(std::abs(z));
        // std::arg gives radians and the curve holds degrees: pi/4 becomes 45.
        preview_curve_.phase.push_back(std::arg(z) * 180.0 / std::numbers::pi);
    }
    preview_(&preview_curve_);
    outcome.ok = true;
    return outcome;
}

void FitSession::Apply() {
    if (fields_.empty()) return;
    preview_(nullptr);
    // The texts are copied and fields_ emptied before the design changes, so CanApply is already
    // false during the recalculation and a second Apply does nothing. fitted_driver_ is kept, so
    // the driver can still be saved afterwards.
    const auto values = fields_;
    fields_.clear();
    design_.TypeValuesAndRecalculate(values);
}

void FitSession::Cancel() {
    fields_.clear();
    preview_(nullptr);
}

bool FitSession::SaveAsDriver(const std::string& name, const ConfirmFn& confirm, std::string& error) {
    if (!CanSaveAsDriver()) {
        error = "Fit the driver in free air first.";
        return false;
    }
    // CanSaveAsDriver has checked both the library pointer and the optional that are dereferenced
    // here.
    return SaveDriverAs(*library_, *fitted_driver_, name, confirm, error);
}

}  // namespace korvanel
