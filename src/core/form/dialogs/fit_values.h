#pragma once
#include <string>
#include <utility>
#include <vector>

#include "core/fit/driver_fit.h"
#include "core/fit/impedance_data.h"
#include "core/fit/second_measurement.h"
#include "core/measure/measurement_file.h"
#include "core/model/parameter_set.h"

// A fit's results as the input fields and a report show them, the same in
// the fit dialog and on the command line.
namespace korvanel {

struct FitReportLine {
    std::string name, value, unit;  // "Le", "0.512345678", "mH"
    bool operator==(const FitReportLine&) const = default;
};

// How a result's numbers are written. The command line reports and types
// them in full (FormatSignificant(v, 9): far finer than any measurement, and
// "5.5" rather than "5.4999999999826308"); the fit dialog shows its report at
// four digits and types each field as the field shows it whole
// (FormatFieldValue, six digits).
enum class FitDigits { Full, Dialog };

// The input fields a result sets and their texts as a user would type them: each in the field's display
// unit (Info(f).conversion.ToShown), written as `digits` says. Free air: Re, Le, Cms, Mms, Rms, Bl; box:
// Vbx, Rbx.
// In the order to type them: Bl comes first, as its change handler recomputes the derived elements
// from the stored Cms, Mms and Rms, which the later writes then replace one by one.
std::vector<std::pair<InputField, std::string>> FittedFieldTexts(const FreeAirResult& r,
                                                                 FitDigits digits = FitDigits::Full);
std::vector<std::pair<InputField, std::string>> FittedFieldTexts(const BoxResult& r,
                                                                 FitDigits digits = FitDigits::Full);

// The result with the values it types replaced by what their fields read
// from the dialog's texts: the design as Apply leaves it, for the preview.
FreeAirResult AsTypedInDialog(const FreeAirResult& r);
BoxResult AsTypedInDialog(const BoxResult& r);

// The report lines in the fields' display units: free air Re Ohm, Le mH, Cms mm/N,
// Mms g, Rms kg/s, Bl N/A, fs Hz, Qms, Qes, Qts, Vas dm3, error %; box Vbx dm3, Rbx kg/s, fc Hz, Qtc, error %.
// The Q values have no unit (an empty unit). Numbers as `digits` says: 9 significant digits in full,
// 4 in the dialog.
std::vector<FitReportLine> FitReport(const FreeAirResult& r, FitDigits digits = FitDigits::Full);
std::vector<FitReportLine> FitReport(const BoxResult& r, FitDigits digits = FitDigits::Full);
// Bl and Mms from a second measurement: the free-air report, and with several added masses the lowest and
// highest Bl a mass alone gives (Bl_min, Bl_max in N/A) and their range in per cent of Bl (spread).
std::vector<FitReportLine> FitReport(const SecondFitResult& r, FitDigits digits = FitDigits::Full);

// The report as a table for a monospace label: name, value, unit, one row per line.
std::string FitReportTable(const std::vector<FitReportLine>& report);

// The impedance of a measurement as the fit takes it (the phase only when the file has one).
ImpedanceData ImpedanceDataOf(const Measurement& m);

}  // namespace korvanel
