#include "fit_command.h"

#include <cmath>
#include <string_view>

#include "core/text/number_text.h"
#include "core/text/significant_text.h"

namespace korvanel::cli {

namespace {

// Splits "LOW-HIGH" at the dash that is no exponent's sign.
bool ParseBand(const std::string& value, FitBand& band, std::string& error) {
    std::size_t dash = std::string::npos;
    for (std::size_t i = 1; i < value.size() && dash == std::string::npos; ++i) {
        if (value[i] == '-' && value[i - 1] != 'e' && value[i - 1] != 'E') dash = i;
    }
    double low = 0, high = 0;
    const bool ok = dash != std::string::npos &&
                    ParseNumberToken(std::string_view(value).substr(0, dash), true, low) &&
                    ParseNumberToken(std::string_view(value).substr(dash + 1), true, high);
    if (!ok || !std::isfinite(low) || !std::isfinite(high) || !(low > 0) || !(low < high)) {
        error = "--fit-band expects LOW-HIGH in Hz with 0 < LOW < HIGH, got '" + value + "'";
        return false;
    }
    band = {low, high};
    return true;
}

void ReportLine(std::ostream& report, std::string_view name, double value, std::string_view unit) {
    report << name << '\t' << FormatSignificant(value, 9) << '\t' << unit << '\n';
}

// A fitted value as a line of the report, in its field's display unit.
void ReportField(std::ostream& report, InputField f, double stored) {
    const InputFieldInfo& info = Info(f);
    ReportLine(report, info.name, info.conversion.ToShown(stored), info.unit);
}

// Types a stored value into its field as the user would, in the display unit
// and with every digit needed to read back the same shown value.
void Type(InputFieldsView& fields, InputField f, double stored) {
    fields.WriteText(f, FormatSignificant(Info(f).conversion.ToShown(stored), 17));
}

bool RunFreeAir(const FitOptions& options, const ImpedanceData& data, const ParameterSet& p,
                InputFieldsView& fields, std::ostream& report, std::string& error) {
    const double kept = options.keep == FitKeep::Bl ? p.Bl : p.Mms;
    FreeAirResult r{};
    if (!FitFreeAir(data, options.band, options.keep, kept, p.Sd, r, error)) return false;
    // Bl first: its change handler recomputes from the stored Cms, Mms and
    // Rms, which the writes after it then replace one by one.
    Type(fields, InputField::Bl, r.Bl);
    Type(fields, InputField::Re, r.Re);
    Type(fields, InputField::Le, r.Le);
    Type(fields, InputField::Cms, r.Cms);
    Type(fields, InputField::Mms, r.Mms);
    Type(fields, InputField::Rms, r.Rms);

    ReportField(report, InputField::Re, r.Re);
    ReportField(report, InputField::Le, r.Le);
    ReportField(report, InputField::Cms, r.Cms);
    ReportField(report, InputField::Mms, r.Mms);
    ReportField(report, InputField::Rms, r.Rms);
    ReportField(report, InputField::Bl, r.Bl);
    ReportLine(report, "fs", r.fs, "Hz");
    ReportLine(report, "Qms", r.Qms, "");
    ReportLine(report, "Qes", r.Qes, "");
    ReportLine(report, "Qts", r.Qts, "");
    // Vas is a volume like the box's, shown in its unit.
    ReportLine(report, "Vas", Info(InputField::Vbx).conversion.ToShown(r.Vas), Info(InputField::Vbx).unit);
    ReportLine(report, "error", r.error_percent, "%");
    return true;
}

bool RunBox(const FitOptions& options, const ImpedanceData& data, const ParameterSet& p, InputFieldsView& fields,
            std::ostream& report, std::string& error) {
    BoxResult r{};
    if (!FitInBox(data, options.band, p, r, error)) return false;
    Type(fields, InputField::Vbx, r.Vbx);
    Type(fields, InputField::Rbx, r.Rbx);

    ReportField(report, InputField::Vbx, r.Vbx);
    ReportField(report, InputField::Rbx, r.Rbx);
    ReportLine(report, "fc", r.fc, "Hz");
    ReportLine(report, "Qtc", r.Qtc, "");
    ReportLine(report, "error", r.error_percent, "%");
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
