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

// The input fields a result sets and their texts as a user would type them: each in the field's display
// unit (Info(f).conversion.ToShown), FormatSignificant(v, 9) as the report shows them. Free air: Re, Le,
// Cms, Mms, Rms, Bl; box: Vbx, Rbx.
// In the order to type them: Bl comes first, as its change handler recomputes the derived elements
// from the stored Cms, Mms and Rms, which the later writes then replace one by one.
std::vector<std::pair<InputField, std::string>> FittedFieldTexts(const FreeAirResult& r);
std::vector<std::pair<InputField, std::string>> FittedFieldTexts(const BoxResult& r);

// The report lines, FormatSignificant(v, 9) in the fields' display units: free air Re Ohm, Le mH, Cms mm/N,
// Mms g, Rms kg/s, Bl N/A, fs Hz, Qms, Qes, Qts, Vas dm3, error %; box Vbx dm3, Rbx kg/s, fc Hz, Qtc, error %.
// The Q values have no unit (an empty unit).
std::vector<FitReportLine> FitReport(const FreeAirResult& r);
std::vector<FitReportLine> FitReport(const BoxResult& r);
// Bl and Mms from a second measurement: the free-air report, and with several added masses the lowest and
// highest Bl a mass alone gives (Bl_min, Bl_max in N/A) and their range in per cent of Bl (spread).
std::vector<FitReportLine> FitReport(const SecondFitResult& r);

// The report as a table for a monospace label: name, value, unit, one row per line.
std::string FitReportTable(const std::vector<FitReportLine>& report);

// The impedance of a measurement as the fit takes it (the phase only when the file has one).
ImpedanceData ImpedanceDataOf(const Measurement& m);

}  // namespace korvanel
