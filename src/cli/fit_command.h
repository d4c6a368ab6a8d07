#pragma once
#include <ostream>
#include <string>

#include "core/fit/driver_fit.h"
#include "core/form/parameter_form.h"

// The command line's fit of a measured impedance: the driver's parameters in
// free air, or the box around a known driver, typed into the input fields.
namespace korvanel::cli {

enum class FitMode { None, FreeAir, Box };

struct FitOptions {
    FitMode mode = FitMode::None;
    std::string path;  // the measurement file of --fit-impedance or --fit-box
    FitKeep keep = FitKeep::Bl;
    FitBand band;  // the whole measurement unless --fit-band
};

// Whether `arg` is one of --fit-impedance, --fit-box, --fit-keep, --fit-band
// (each takes a value).
bool IsFitOption(const std::string& arg);

// Takes a fit option and its value: --fit-impedance FILE, --fit-box FILE (one
// of the two), --fit-keep Bl|Mms, --fit-band LOW-HIGH (Hz, 0 < LOW < HIGH).
// False with a one-line usage message in `error` when the value is not
// usable or `arg` is no fit option.
bool ParseFitOption(const std::string& arg, const std::string& value, FitOptions& options, std::string& error);

// The lines of the help text for the fit options.
const char* FitUsageText();

// Fits `data` as `options` asks, starting from the driver in the form (Bl or
// Mms kept, Sd for Vas; in the box the whole driver), then types the fitted
// values into `fields` as a user types them, in each field's display unit, so
// every derived value follows, and writes one line per value to `report`:
// name, value (9 significant digits, in the fields' display units), unit,
// tab-separated. False with a one-line message in `error`, nothing typed and
// nothing written, when the fit is refused.
bool RunFit(const FitOptions& options, const ImpedanceData& data, ParameterForm& form, InputFieldsView& fields,
            std::ostream& report, std::string& error);

}  // namespace korvanel::cli
