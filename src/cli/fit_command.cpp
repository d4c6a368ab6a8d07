/*
 * Turns the fit options of the command line into a fit of one or more impedance files, then puts
 * the results into the input fields and the report. ParseFitOption gathers the options one at a
 * time, in whatever order they come; CheckSecondMeasurement then judges their combination, and
 * RunFitFiles does the work. It reads the files before it fits anything and chooses between the
 * free-air fit, the box fit and the fit with a second measurement. Each of these types and reports
 * after its fit has succeeded, so a refused fit leaves fields and report as they were.
 */
#include "fit_command.h"

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "band_text.h"
#include "core/fit/second_measurement.h"
#include "core/form/dialogs/fit_values.h"
#include "core/measure/measurement_file.h"
#include "core/text/display_text.h"
#include "core/text/number_text.h"

namespace korvanel::cli {

namespace {

// The tests are written negated so that a NaN fails them too. The ends must differ: 200 to 200 is
// refused. `band` is assigned on success alone, so a bad value leaves it as it was.
bool ParseBand(const std::string& value, FitBand& band, std::string& error) {
    double low = 0, high = 0;
    if (!ParseBandText(value, low, high) || !(low > 0) || !(low < high)) {
        error = "--fit-band expects LOW-HIGH in Hz with 0 < LOW < HIGH, got '" + value + "'";
        return false;
    }
    band = {low, high};
    return true;
}

void Report(std::ostream& report, const std::vector<FitReportLine>& lines) {
    for (const FitReportLine& l : lines) report << l.name << '\t' << l.value << '\t' << l.unit << '\n';
}

void Type(InputFieldsView& fields, const std::vector<std::pair<InputField, std::string>>& texts) {
    for (const auto& [f, text] : texts) fields.WriteText(f, text);
}

// An impedance curve taken in free air ties Bl and Mms together without fixing either, so one of
// them has to be supplied. `kept` is that one, read from the design; the fit works out the other.
bool RunFreeAir(const FitOptions& options, const ImpedanceData& data, const ParameterSet& p,
                InputFieldsView& fields, std::ostream& report, std::string& error) {
    const double kept = options.keep == FitKeep::Bl ? p.Bl : p.Mms;
    FreeAirResult r{};
    if (!FitFreeAir(data, options.band, options.keep, kept, p.Sd, r, error)) return false;
    Type(fields, FittedFieldTexts(r));
    Report(report, FitReport(r));
    return true;
}

// FILE@VALUE, split at the last "@" (a file name may hold one), the value a
// positive number in the option's unit, kept in SI.
bool ParseFurtherFile(const std::string& arg, const std::string& value, const char* unit, double to_si,
                      FurtherFile& out, std::string& error) {
    const std::size_t at = value.rfind('@');
    double v = 0;
    if (at == std::string::npos || at == 0 || !ParsePositiveNumber(std::string_view(value).substr(at + 1), v)) {
        error = arg + " expects FILE@" + unit + " with a positive number of " + unit + ", got '" + value + "'";
        return false;
    }
    out = {value.substr(0, at), v * to_si};
    return true;
}

bool TakeFurtherFile(const std::string& arg, const std::string& value, FitOptions& options, std::string& error) {
    const bool mass = arg == "--fit-added-mass";
    const SecondMethod method = mass ? SecondMethod::AddedMass : SecondMethod::TestBox;
    // Once a method is chosen, the other one is refused, and so is a repeated test box; a further
    // added mass is the one case that passes.
    if (options.second != SecondMethod::None && (options.second != method || !mass)) {
        error = "--fit-added-mass (repeatable) or --fit-test-box (once) may be given, not both";
        return false;
    }
    FurtherFile file;
    // One factor serves both units, since a gram is 1e-3 kg and a litre is 1e-3 m³.
    if (!ParseFurtherFile(arg, value, mass ? "GRAMS" : "LITRES", 1e-3, file, error)) return false;
    // The method and its file are recorded together, after parsing has succeeded. A method other
    // than None therefore comes with at least one entry in `further`, which RunSecond relies on
    // when it takes the first.
    options.second = method;
    options.further.push_back(std::move(file));
    return true;
}

bool ReadImpedance(const std::string& path, ImpedanceData& out, std::string& error) {
    // The kind is judged from the path before the file is read, so a measurement of another kind
    // gets this message and not a read error.
    if (MeasurementKindOf(path) != MeasurementKind::Impedance) {
        error = DisplayText(path) + ": the fit takes an impedance measurement (.zma)";
        return false;
    }
    Measurement m;
    FileError err;
    if (!ReadMeasurementFile(path, m, err)) {
        error = err.UserText();
        return false;
    }
    out = ImpedanceDataOf(m);
    return true;
}

bool RunSecond(const FitOptions& options, const ImpedanceData& data, const std::vector<ImpedanceData>& further,
               const ParameterSet& p, InputFieldsView& fields, std::ostream& report, std::string& error) {
    std::vector<SecondMeasurement> measured;
    // `further` must be in the order of options.further and of the same length: the index alone
    // joins a curve to its mass or volume.
    for (std::size_t i = 0; i < further.size(); ++i) measured.push_back({further[i], options.further[i].value});
    SecondFitResult r;
    SecondFitError failed;
    // Added masses are fitted as a whole set, while the test box method takes a single
    // measurement.
    const bool ok = options.second == SecondMethod::AddedMass
                        ? FitAddedMass(data, measured, options.band, p.Sd, r, failed)
                        : FitTestBox(data, measured.front(), options.band, p.Sd, r, failed);
    // `failed.file` counts further files from 1. With two of them, 2 selects options.further[1],
    // while 0 or 3 falls back to the main file.
    if (!ok) {
        // A refusal about no file in particular is about the fit of the first.
        const std::string& path =
            failed.file >= 1 && failed.file <= further.size() ? options.further[failed.file - 1].path : options.path;
        error = DisplayText(path) + ": " + failed.message;
        return false;
    }
    Type(fields, FittedFieldTexts(r.driver));
    Report(report, FitReport(r));
    return true;
}

// Unlike the free-air fit, this one takes the whole driver as known, so options.keep plays no
// part.
bool RunBox(const FitOptions& options, const ImpedanceData& data, const ParameterSet& p, InputFieldsView& fields,
            std::ostream& report, std::string& error) {
    BoxResult r{};
    if (!FitInBox(data, options.band, p, r, error)) return false;
    Type(fields, FittedFieldTexts(r));
    Report(report, FitReport(r));
    return true;
}

}  // namespace

// Keep these names in step with ParseFitOption: one accepted here but not handled there ends in
// its "unknown option" message.
bool IsFitOption(const std::string& arg) {
    return arg == "--fit-impedance" || arg == "--fit-box" || arg == "--fit-keep" || arg == "--fit-band" ||
           arg == "--fit-added-mass" || arg == "--fit-test-box";
}

bool ParseFitOption(const std::string& arg, const std::string& value, FitOptions& options, std::string& error) {
    if (arg == "--fit-impedance" || arg == "--fit-box") {
        const FitMode mode = arg == "--fit-box" ? FitMode::Box : FitMode::FreeAir;
        if (value.empty()) {
            error = arg + " needs a file name";
            return false;
        }
        // The mode doubles as the mark that a main file was given, so repeating the same option is
        // refused as well, rather than replacing the path.
        if (options.mode != FitMode::None) {
            error = "only one of --fit-impedance and --fit-box may be given, once";
            return false;
        }
        options.mode = mode;
        options.path = value;
        return true;
    }
    // The spelling must match exactly, including case. A repeated --fit-keep replaces the earlier
    // choice, as a repeated --fit-band does.
    if (arg == "--fit-keep") {
        if (value != "Bl" && value != "Mms") {
            error = "--fit-keep expects Bl or Mms, got '" + value + "'";
            return false;
        }
        options.keep = value == "Bl" ? FitKeep::Bl : FitKeep::Mms;
        return true;
    }
    if (arg == "--fit-band") return ParseBand(value, options.band, error);
    if (arg == "--fit-added-mass" || arg == "--fit-test-box") return TakeFurtherFile(arg, value, options, error);
    error = "unknown option '" + arg + "'";
    return false;
}

// options.keep starts as Bl, so it cannot show whether --fit-keep was typed; the caller has to
// pass that in `keep_given`.
bool CheckSecondMeasurement(const FitOptions& options, bool keep_given, std::string& error) {
    if (options.second == SecondMethod::None) return true;
    const char* option = options.second == SecondMethod::AddedMass ? "--fit-added-mass" : "--fit-test-box";
    if (options.mode != FitMode::FreeAir) {
        error = std::string(option) + " needs --fit-impedance with the driver's free-air measurement";
        return false;
    }
    if (keep_given) {
        error = std::string(option) + " measures Bl and Mms, so --fit-keep cannot be used with it";
        return false;
    }
    return true;
}

// Descriptions start after 20 columns. An option that leaves no space before that point stands on
// a line of its own.
const char* FitUsageText() {
    return "  --fit-impedance FILE\n"
           "                    fit the driver to its impedance measured in free air and\n"
           "                    type Re, Le, Cms, Mms, Rms and Bl into their fields\n"
           "  --fit-box FILE    fit the closed box to the driver's impedance measured in it,\n"
           "                    the driver as the fields give it, and type Vbx and Rbx\n"
           "  --fit-keep Bl|Mms the value kept from the fields in free air (default Bl)\n"
           "  --fit-added-mass FILE@GRAMS\n"
           "                    in place of --fit-keep: Bl and Mms from the same driver\n"
           "                    measured with GRAMS added to its cone (repeatable: one file\n"
           "                    per mass; the report adds the spread of their Bl)\n"
           "  --fit-test-box FILE@LITRES\n"
           "                    in place of --fit-keep: Bl and Mms from the same driver\n"
           "                    measured in a closed box of LITRES (Sd from the fields)\n"
           "  --fit-band LOW-HIGH\n"
           "                    fit only the points from LOW to HIGH Hz of every file\n"
           "                    (default: all)\n";
}

// options.second is not looked at here; a second measurement goes through RunFitFiles.
bool RunFit(const FitOptions& options, const ImpedanceData& data, ParameterForm& form, InputFieldsView& fields,
            std::ostream& report, std::string& error) {
    // A copy: typing the results changes the form's values under the fit.
    const ParameterSet driver = form.Params();
    switch (options.mode) {
        case FitMode::FreeAir:
            return RunFreeAir(options, data, driver, fields, report, error);
        case FitMode::Box:
            return RunBox(options, data, driver, fields, report, error);
        case FitMode::None:
            break;
    }
    error = "no fit was asked for (--fit-impedance or --fit-box)";
    return false;
}

bool RunFitFiles(const FitOptions& options, ParameterForm& form, InputFieldsView& fields, std::ostream& report,
                 std::string& error) {
    ImpedanceData data;
    if (!ReadImpedance(options.path, data, error)) return false;
    // All further files are read before the fit starts, so an unreadable last file cannot leave
    // results from the others in the fields.
    std::vector<ImpedanceData> further(options.further.size());
    for (std::size_t i = 0; i < further.size(); ++i) {
        if (!ReadImpedance(options.further[i].path, further[i], error)) return false;
    }
    if (options.second != SecondMethod::None && options.mode == FitMode::FreeAir) {
        const ParameterSet driver = form.Params();
        return RunSecond(options, data, further, driver, fields, report, error);
    }
    // Messages from RunFit name no file, so the path is put in front here. RunSecond has already
    // chosen the file to name, and its message is returned unchanged.
    if (RunFit(options, data, form, fields, report, error)) return true;
    error = DisplayText(options.path) + ": " + error;
    return false;
}

}  // namespace korvanel::cli
