/*
 * Turns fit results from stored units into input field texts and report lines, and measurements
 * into the form the solvers take. Field values go through the unit conversion in their Info entry,
 * and FitDigits picks the number format. AsTypedInDialog sends a value through its dialog text and
 * parses it back, giving the rounded value the field would hold. The report for a second
 * measurement extends the free-air report.
 */
#include "core/form/dialogs/fit_values.h"

#include <string_view>

#include "core/form/common/result_table.h"
#include "core/text/number_text.h"
#include "core/text/significant_text.h"

namespace korvanel {

namespace {

constexpr int kFullDigits = 9;
constexpr int kDialogDigits = 4;

// In Dialog mode the field text comes from FormatFieldValue; kDialogDigits applies to report lines
// only, so a field can carry more digits than the report beside it.
std::pair<InputField, std::string> Typed(InputField f, double stored, FitDigits digits) {
    const double shown = Info(f).conversion.ToShown(stored);
    return {f, digits == FitDigits::Full ? FormatSignificant(shown, kFullDigits) : FormatFieldValue(shown)};
}

// What field f holds once the dialog has typed `stored` into it.
double TypedInDialog(InputField f, double stored) {
    // The round trip applies the field's rounding: at six digits, a stored 0.0123456789 kg is
    // typed as 12.3457 g and comes back as 0.0123457 kg.
    const UnitConversion& c = Info(f).conversion;
    return c.ToStored(ParseEditValue(Typed(f, stored, FitDigits::Dialog).second));
}

// Expects value already in the unit named, as nothing is converted here. 5.43219 is written as
// 5.432 for Dialog and in full for Full.
FitReportLine Line(std::string_view name, double value, std::string_view unit, FitDigits digits) {
    return {std::string(name), FormatSignificant(value, digits == FitDigits::Full ? kFullDigits : kDialogDigits),
            std::string(unit)};
}

// A fitted value in its field's display unit.
FitReportLine FieldLine(InputField f, double stored, FitDigits digits) {
    const InputFieldInfo& info = Info(f);
    return Line(info.name, info.conversion.ToShown(stored), info.unit, digits);
}

}  // namespace

std::vector<std::pair<InputField, std::string>> FittedFieldTexts(const FreeAirResult& r, FitDigits digits) {
    return {Typed(InputField::Bl, r.Bl, digits),   Typed(InputField::Re, r.Re, digits),
            Typed(InputField::Le, r.Le, digits),   Typed(InputField::Cms, r.Cms, digits),
            Typed(InputField::Mms, r.Mms, digits), Typed(InputField::Rms, r.Rms, digits)};
}

std::vector<std::pair<InputField, std::string>> FittedFieldTexts(const BoxResult& r, FitDigits digits) {
    return {Typed(InputField::Vbx, r.Vbx, digits), Typed(InputField::Rbx, r.Rbx, digits)};
}

FreeAirResult AsTypedInDialog(const FreeAirResult& r) {
    // Starting from a copy keeps what has no field, such as fs, the Q values, Vas and the error,
    // exactly as fitted; only the six typed values are rounded.
    FreeAirResult t = r;
    t.Re = TypedInDialog(InputField::Re, r.Re);
    t.Le = TypedInDialog(InputField::Le, r.Le);
    t.Cms = TypedInDialog(InputField::Cms, r.Cms);
    t.Mms = TypedInDialog(InputField::Mms, r.Mms);
    t.Rms = TypedInDialog(InputField::Rms, r.Rms);
    t.Bl = TypedInDialog(InputField::Bl, r.Bl);
    return t;
}

BoxResult AsTypedInDialog(const BoxResult& r) {
    // As for free air, fc, Qtc and the error stay as fitted and are not recomputed from the
    // rounded Vbx and Rbx.
    BoxResult t = r;
    t.Vbx = TypedInDialog(InputField::Vbx, r.Vbx);
    t.Rbx = TypedInDialog(InputField::Rbx, r.Rbx);
    return t;
}

std::vector<FitReportLine> FitReport(const FreeAirResult& r, FitDigits digits) {
    // Vas is a volume like the box's, shown in its unit.
    const InputFieldInfo& volume = Info(InputField::Vbx);
    // fs, the Q values and the error have no input field here, so they are written without
    // conversion and with their unit given in place.
    return {FieldLine(InputField::Re, r.Re, digits),
            FieldLine(InputField::Le, r.Le, digits),
            FieldLine(InputField::Cms, r.Cms, digits),
            FieldLine(InputField::Mms, r.Mms, digits),
            FieldLine(InputField::Rms, r.Rms, digits),
            FieldLine(InputField::Bl, r.Bl, digits),
            Line("fs", r.fs, "Hz", digits),
            Line("Qms", r.Qms, "", digits),
            Line("Qes", r.Qes, "", digits),
            Line("Qts", r.Qts, "", digits),
            Line("Vas", volume.conversion.ToShown(r.Vas), volume.unit, digits),
            Line("error", r.error_percent, "%", digits)};
}

std::vector<FitReportLine> FitReport(const BoxResult& r, FitDigits digits) {
    return {FieldLine(InputField::Vbx, r.Vbx, digits), FieldLine(InputField::Rbx, r.Rbx, digits),
            Line("fc", r.fc, "Hz", digits), Line("Qtc", r.Qtc, "", digits),
            Line("error", r.error_percent, "%", digits)};
}

std::vector<FitReportLine> FitReport(const SecondFitResult& r, FitDigits digits) {
    std::vector<FitReportLine> lines = FitReport(r.driver, digits);
    // The three extra lines appear only when there is a spread, so a report has 12 or 15 lines and
    // a reader should look lines up by name. The limits use Bl's own conversion, to compare
    // directly with the Bl line.
    if (r.has_spread) {
        const InputFieldInfo& bl = Info(InputField::Bl);
        lines.push_back(Line("Bl_min", bl.conversion.ToShown(r.bl_min), bl.unit, digits));
        lines.push_back(Line("Bl_max", bl.conversion.ToShown(r.bl_max), bl.unit, digits));
        lines.push_back(Line("spread", r.bl_spread_percent, "%", digits));
    }
    return lines;
}

std::string FitReportTable(const std::vector<FitReportLine>& report) {
    std::string table;
    for (const FitReportLine& l : report) table += ResultRow(l.name, 7, {l.value}, l.unit);
    // Removes the last row's line end. The check matters for an empty report, since pop_back on an
    // empty string is undefined.
    if (!table.empty()) table.pop_back();
    return table;
}

ImpedanceData ImpedanceDataOf(const Measurement& m) {
    ImpedanceData d;
    d.freq = m.freq;
    d.magnitude = m.value;
    // The phase is passed on only when it has one value per frequency; otherwise phase_deg stays
    // empty and the fit gets the magnitude alone.
    if (m.phase.size() == m.freq.size()) d.phase_deg = m.phase;
    return d;
}

}  // namespace korvanel
