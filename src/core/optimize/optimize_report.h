#pragma once
#include <string>
#include <vector>

#include "core/optimize/optimize_request.h"

// The lines that report an optimisation, as the command line prints them.
namespace korvanel {

struct OptimizeReportLine {
    std::string name, value, unit;
};

// Each free component (rounded value) in its field's display unit (Info(f).conversion.ToShown and
// Info(f).unit: kOhm, uF, nF), then max_dev, rms_dev, start_max_dev, start_rms_dev, level,
// start_level, and when r.limited max_level, start_max_level, in dB; FormatSignificant(v, 9)
// (core/text/significant_text.h); last, for each component a bound holds, "at_bound", its name and
// "low" or "high".
std::vector<OptimizeReportLine> OptimizeReport(const OptimizeResult& r);

}  // namespace korvanel
