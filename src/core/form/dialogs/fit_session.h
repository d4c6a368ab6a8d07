#pragma once
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/fit/driver_fit.h"
#include "core/form/common/design_editor.h"
#include "core/form/dialogs/driver_save.h"
#include "core/form/dialogs/fit_values.h"
#include "core/measure/measurement_file.h"
#include "core/model/parameter_set.h"

// One visit to the fit dialog: the measured impedance, the design it starts
// from, the fits asked for, and what "Apply" types into the fields.
namespace korvanel {

enum class FitTarget { FreeAir, Box };

// Where the free-air fit takes Bl from: the field kept (FitRequest::keep), or
// a second measurement of the same driver, with a mass on its cone or in a
// closed test box.
enum class FitSecond { None, AddedMass, TestBox };

// What the dialog asks for. An empty band text leaves that end open; the
// band applies to the second measurement too.
struct FitRequest {
    FitTarget target = FitTarget::FreeAir;
    FitKeep keep = FitKeep::Bl;
    std::string band_low, band_high;  // Hz
    FitSecond second = FitSecond::None;
    std::string second_path;   // the second measurement's .zma file
    std::string second_value;  // as typed: the added mass in g, or the test box's volume in L
};

struct FitOutcome {
    bool ok = false;
    std::string error;                 // when not ok: one line for the user
    std::vector<FitReportLine> report;  // when ok
};

class FitSession {
public:
    // `preview` receives the fitted model's impedance at the measurement's
    // frequencies after each successful fit, and nullptr when the preview
    // ends (a failed fit, Apply, Cancel).
    FitSession(Measurement measurement, DesignEditor& design,
               std::function<void(const Measurement* preview)> preview);

    const Measurement& Measured() const { return measurement_; }
    // Fits as asked, reading the second measurement's file when there is
    // one. A refused fit shows no preview and leaves nothing to apply.
    FitOutcome Fit(const FitRequest& request);
    bool CanApply() const { return !fields_.empty(); }
    // Types the last fit's values into the fields and recalculates; ends the
    // preview. Nothing happens without a successful fit.
    void Apply();
    // Ends the preview; the design stays as it was.
    void Cancel();

    // "Save as Driver...": the last free-air fit's Re, Le, Cms, Mms, Rms and
    // Bl with the design's Sd, stored in the library under a typed name.
    void SetDriverLibrary(DriverLibrary* library) { library_ = library; }
    bool CanSaveAsDriver() const { return library_ != nullptr && fitted_driver_.has_value(); }
    bool SaveAsDriver(const std::string& name, const ConfirmFn& confirm, std::string& error);

private:
    Measurement measurement_;
    DesignEditor& design_;
    std::function<void(const Measurement*)> preview_;
    Measurement preview_curve_;
    std::vector<std::pair<InputField, std::string>> fields_;
    DriverLibrary* library_ = nullptr;
    std::optional<Driver> fitted_driver_;  // after a successful free-air fit
};

}  // namespace korvanel
