/*
 * Flattens a finished optimisation result into lines of name, value and unit text, in an order
 * that stays the same from run to run: components, deviations, then the bounds that hold.
 */
#include "core/optimize/optimize_report.h"

#include "core/text/significant_text.h"

namespace korvanel {

std::vector<OptimizeReportLine> OptimizeReport(const OptimizeResult& r) {
    std::vector<OptimizeReportLine> lines;
    for (const auto& [field, value] : r.rounded) {
        const InputFieldInfo& info = Info(field);
        lines.push_back({std::string(info.name), FormatSignificant(info.conversion.ToShown(value), 9),
                         std::string(info.unit)});
    }
    auto db = [&lines](const char* name, double v) { lines.push_back({name, FormatSignificant(v, 9), "dB"}); };
    db("max_dev", r.result.max_dev);
    db("rms_dev", r.result.rms_dev);
    db("start_max_dev", r.start.max_dev);
    db("start_rms_dev", r.start.rms_dev);
    db("level", r.result.level);
    db("start_level", r.start.level);
    // Without a limit max_level is NaN, so both lines are left out instead of being printed.
    if (r.limited) {
        db("max_level", r.result.max_level);
        db("start_max_level", r.start.max_level);
    }
    // at_bound runs parallel to rounded, index by index; the second size test keeps a shorter
    // at_bound, such as an empty one, from being read past its end.
    for (std::size_t k = 0; k < r.rounded.size() && k < r.at_bound.size(); ++k) {
        if (r.at_bound[k] == BoundSide::Inside) continue;
        lines.push_back({"at_bound", std::string(Info(r.rounded[k].first).name),
                         r.at_bound[k] == BoundSide::Low ? "low" : "high"});
    }
    return lines;
}

}  // namespace korvanel
