#include "core/form/dialogs/fit_values.h"

#include <string_view>

#include "core/form/common/result_table.h"
#include "core/text/significant_text.h"

namespace korvanel {

namespace {

// Fields show what the report shows: nine digits are far finer than any
// measurement, and a field reads "5.5" rather than "5.4999999999826308".
constexpr int kTypedDigits = 9;
constexpr int kReportDigits = 9;

std::pair<InputField, std::string> Typed(InputField f, double stored) {
    return {f, FormatSignificant(Info(f).conversion.ToShown(stored), kTypedDigits)};
}

FitReportLine Line(std::string_view name, double value, std::string_view unit) {
    return {std::string(name), FormatSignificant(value, kReportDigits), std::string(unit)};
}

// A fitted value in its field's display unit.
FitReportLine FieldLine(InputField f, double stored) {
    const InputFieldInfo& info = Info(f);
    return Line(info.name, info.conversion.ToShown(stored), info.unit);
}

}  // namespace

std::vector<std::pair<InputField, std::string>> FittedFieldTexts(const FreeAirResult& r) {
    return {Typed(InputField::Bl, r.Bl),   Typed(InputField::Re, r.Re),   Typed(InputField::Le, r.Le),
            Typed(InputField::Cms, r.Cms), Typed(InputField::Mms, r.Mms), Typed(InputField::Rms, r.Rms)};
}

std::vector<std::pair<InputField, std::string>> FittedFieldTexts(const BoxResult& r) {
    return {Typed(InputField::Vbx, r.Vbx), Typed(InputField::Rbx, r.Rbx)};
}

std::vector<FitReportLine> FitReport(const FreeAirResult& r) {
    // Vas is a volume like the box's, shown in its unit.
    const InputFieldInfo& volume = Info(InputField::Vbx);
    return {FieldLine(InputField::Re, r.Re),
            FieldLine(InputField::Le, r.Le),
            FieldLine(InputField::Cms, r.Cms),
            FieldLine(InputField::Mms, r.Mms),
            FieldLine(InputField::Rms, r.Rms),
            FieldLine(InputField::Bl, r.Bl),
            Line("fs", r.fs, "Hz"),
            Line("Qms", r.Qms, ""),
            Line("Qes", r.Qes, ""),
            Line("Qts", r.Qts, ""),
            Line("Vas", volume.conversion.ToShown(r.Vas), volume.unit),
            Line("error", r.error_percent, "%")};
}

std::vector<FitReportLine> FitReport(const BoxResult& r) {
    return {FieldLine(InputField::Vbx, r.Vbx), FieldLine(InputField::Rbx, r.Rbx), Line("fc", r.fc, "Hz"),
            Line("Qtc", r.Qtc, ""), Line("error", r.error_percent, "%")};
}

std::vector<FitReportLine> FitReport(const SecondFitResult& r) {
    std::vector<FitReportLine> lines = FitReport(r.driver);
    if (r.has_spread) {
        const InputFieldInfo& bl = Info(InputField::Bl);
        lines.push_back(Line("Bl_min", bl.conversion.ToShown(r.bl_min), bl.unit));
        lines.push_back(Line("Bl_max", bl.conversion.ToShown(r.bl_max), bl.unit));
        lines.push_back(Line("spread", r.bl_spread_percent, "%"));
    }
    return lines;
}

std::string FitReportTable(const std::vector<FitReportLine>& report) {
    std::string table;
    for (const FitReportLine& l : report) table += ResultRow(l.name, 7, {l.value}, l.unit);
    if (!table.empty()) table.pop_back();
    return table;
}

ImpedanceData ImpedanceDataOf(const Measurement& m) {
    ImpedanceData d;
    d.freq = m.freq;
    d.magnitude = m.value;
    if (m.phase.size() == m.freq.size()) d.phase_deg = m.phase;
    return d;
}

}  // namespace korvanel
