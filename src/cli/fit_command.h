#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "core/fit/driver_fit.h"
#include "core/form/main/parameter_form.h"

// The command line's fit of a measured impedance: the driver's parameters in
// free air, or the box around a known driver, typed into the input fields.
namespace korvanel::cli {

enum class FitMode { None, FreeAir, Box };

// Where the free-air fit's Bl comes from: the fields (--fit-keep), or a
// second measurement of the same driver with masses added to its cone or in
// a test box of known volume.
enum class SecondMethod { None, AddedMass, TestBox };

// A further measurement file and the mass (kg) or volume (m³) it was made with.
struct FurtherFile {
    std::string path;
    double value = 0;
};

struct FitOptions {
    FitMode mode = FitMode::None;
    std::string path;  // the measurement file of --fit-impedance or --fit-box
    FitKeep keep = FitKeep::Bl;
    FitBand band;  // of every file: the whole measurement unless --fit-band
    SecondMethod second = SecondMethod::None;
    std::vector<FurtherFile> further;  // of --fit-added-mass (each) or --fit-test-box
};

// Whether `arg` is one of --fit-impedance, --fit-box, --fit-keep, --fit-band,
// --fit-added-mass, --fit-test-box (each takes a value).
bool IsFitOption(const std::string& arg);

// Takes a fit option and its value: --fit-impedance FILE, --fit-box FILE (one
// of the two), --fit-keep Bl|Mms, --fit-band LOW-HIGH (Hz, 0 < LOW < HIGH),
// --fit-added-mass FILE@GRAMS (repeatable) or --fit-test-box FILE@LITRES
// (once, not with --fit-added-mass). False with a one-line usage message in
// `error` when the value is not usable or `arg` is no fit option.
bool ParseFitOption(const std::string& arg, const std::string& value, FitOptions& options, std::string& error);

// The combinations of a second measurement that cannot run, once every
// option is known: without --fit-impedance, with --fit-box, or with
// --fit-keep (`keep_given`). False with a one-line usage message.
bool CheckSecondMeasurement(const FitOptions& options, bool keep_given, std::string& error);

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

// Reads every file of the fit (an impedance measurement each), then fits as
// RunFit does, or with a second measurement Bl and Mms from it (the report
// then adds the masses' spread). False with a one-line message in `error`
// naming the file it is about, nothing typed and nothing written, when a
// file cannot be read or the fit is refused.
bool RunFitFiles(const FitOptions& options, ParameterForm& form, InputFieldsView& fields, std::ostream& report,
                 std::string& error);

}  // namespace korvanel::cli
