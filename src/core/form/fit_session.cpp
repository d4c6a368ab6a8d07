/*
 * Fits a driver, or its box, to a measured impedance and holds the outcome until the user applies,
 * saves or drops it. A successful Fit leaves three things behind: the field texts that Apply types
 * into the design, a driver to save after a free-air fit, and a model curve passed to the preview
 * callback. Each new Fit discards the earlier texts and driver first, so a failed one leaves
 * nothing to apply.
 */
#include "core/form/fit_session.h"

#include <cmath>
#include <complex>
#include <numbers>

#include "core/form/typed_number.h"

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
    fields_.clear();
    fitted_driver_.reset();
    FitBand band;
    // Two empty fields give 0 to infinity, so the whole measurement counts. The negated comparison
    // refuses equal ends as well as reversed ones: 200 to 200 is an error.
    if (!ParseBandEnd(request.band_low, 0.0, band.low) ||
        !ParseBandEnd(request.band_high, std::numeric_limits<double>::infinity(), band.high) ||
        !(band.low < band.high)) {
        outcome.error = "The fit band takes two frequencies in Hz, the lower first (leave one empty for no limit).";
        preview_(nullptr);
        return outcome;
    }
    const ImpedanceData data = ImpedanceDataOf(measurement_);
    const ParameterSet& design = design_.Design();
    // Each branch fills this with its own impedance formula, so the curve below is computed one
    // way for both targets. The lambdas hold copies because the results are local to their
    // branches.
    std::function<std::complex<double>(double)> model;
    if (request.target == FitTarget::FreeAir) {
        FreeAirResult r{};
        const double kept = request.keep == FitKeep::Bl ? design.Bl : design.Mms;
        if (!FitFreeAir(data, band, request.keep, kept, design.Sd, r, outcome.error)) {
            preview_(nullptr);
            return outcome;
        }
        outcome.report = FitReport(r);
        fields_ = FittedFieldTexts(r);
        model = [r](double f) { return FreeAirImpedance(r, f); };
        fitted_driver_ = FittedDriver(r, design.Sd);
    } else {
        BoxResult r{};
        if (!FitInBox(data, band, design, r, outcome.error)) {
            preview_(nullptr);
            return outcome;
        }
        outcome.report = FitReport(r);
        fields_ = FittedFieldTexts(r);
        const ParameterSet driver = design;
        model = [driver, r](double f) { return BoxImpedance(driver, r, f); };
    }
    // The curve is a member because the callback gets its address, which the receiver may keep
    // after Fit returns.
    preview_curve_ = Measurement{};
    preview_curve_.kind = MeasurementKind::Impedance;
    preview_curve_.name = "fit";
    preview_curve_.freq = measurement_.freq;
    for (double f : measurement_.freq) {
        const std::complex<double> z = model(f);
        // Magnitude and phase in degrees: z = 3 + 4i gives 5 and about 53.13.
        preview_curve_.value.push_back(std::abs(z));
        preview_curve_.phase.push_back(std::arg(z) * 180.0 / std::numbers::pi);
    }
    preview_(&preview_curve_);
    outcome.ok = true;
    return outcome;
}

// Does nothing without a successful fit. The preview goes before the recalculation, and the texts
// are moved out of `fields_` first, so a second Apply finds nothing to type.
void FitSession::Apply() {
    if (fields_.empty()) return;
    preview_(nullptr);
    const auto values = fields_;
    fields_.clear();
    design_.TypeValuesAndRecalculate(values);
}

void FitSession::Cancel() {
    fields_.clear();
    preview_(nullptr);
}

bool FitSession::SaveAsDriver(const std::string& name, const ConfirmFn& confirm, std::string& error) {
    // The save below dereferences both the library and the fitted driver, so it must stay behind
    // this check.
    if (!CanSaveAsDriver()) {
        error = "Fit the driver in free air first.";
        return false;
    }
    return SaveDriverAs(*library_, *fitted_driver_, name, confirm, error);
}

}  // namespace korvanel
