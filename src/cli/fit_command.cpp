#include "fit_command.h"

#include <utility>
#include <vector>

#include "band_text.h"
#include "core/form/fit_values.h"

namespace korvanel::cli {

namespace {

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

bool RunFreeAir(const FitOptions& options, const ImpedanceData& data, const ParameterSet& p,
                InputFieldsView& fields, std::ostream& report, std::string& error) {
    const double kept = options.keep == FitKeep::Bl ? p.Bl : p.Mms;
    FreeAirResult r{};
    if (!FitFreeAir(data, options.band, options.keep, kept, p.Sd, r, error)) return false;
    Type(fields, FittedFieldTexts(r));
    Report(report, FitReport(r));
    return true;
}

bool RunBox(const FitOptions& options, const ImpedanceData& data, const ParameterSet& p, InputFieldsView& fields,
            std::ostream& report, std::string& error) {
    BoxResult r{};
    if (!FitInBox(data, options.band, p, r, error)) return false;
    Type(fields, FittedFieldTexts(r));
    Report(report, FitReport(r));
    return true;
}

}  // namespace

bool IsFitOption(const std::string& arg) {
    return arg == "--fit-impedance" || arg == "--fit-box" || arg == "--fit-keep" || arg == "--fit-band";
}

bool ParseFitOption(const std::string& arg, const std::string& value, FitOptions& options, std::string& error) {
    if (arg == "--fit-impedance" || arg == "--fit-box") {
        const FitMode mode = arg == "--fit-box" ? FitMode::Box : FitMode::FreeAir;
        if (value.empty()) {
            error = arg + " needs a file name";
            return false;
        }
        if (options.mode != FitMode::None) {
            error = "only one of --fit-impedance and --fit-box may be given, once";
            return false;
        }
        options.mode = mode;
        options.path = value;
        return true;
    }
    if (arg == "--fit-keep") {
        if (value != "Bl" && value != "Mms") {
            error = "--fit-keep expects Bl or Mms, got '" + value + "'";
            return false;
        }
        options.keep = value == "Bl" ? FitKeep::Bl : FitKeep::Mms;
        return true;
    }
    if (arg == "--fit-band") return ParseBand(value, options.band, error);
    error = "unknown option '" + arg + "'";
    return false;
}

const char* FitUsageText() {
    return "  --fit-impedance FILE\n"
           "                    fit the driver to its impedance measured in free air and\n"
           "                    type Re, Le, Cms, Mms, Rms and Bl into their fields\n"
           "  --fit-box FILE    fit the closed box to the driver's impedance measured in it,\n"
           "                    the driver as the fields give it, and type Vbx and Rbx\n"
           "  --fit-keep Bl|Mms the value kept from the fields in free air (default Bl)\n"
           "  --fit-band LOW-HIGH\n"
           "                    fit only the points from LOW to HIGH Hz (default: all)\n";
}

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

}  // namespace korvanel::cli
