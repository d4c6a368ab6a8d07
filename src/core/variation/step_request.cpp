/*
 * Resolves a name to an input field or a limit, checks a requested range and count, and spreads
 * the values between its two ends. StepRequestProblem has to come back empty before StepValues
 * runs, because StepValues repeats none of its checks.
 */
#include "core/variation/step_request.h"

#include <cmath>

#include "core/text/number_text.h"

namespace korvanel {

bool FindStepTarget(std::string_view name, StepTarget& out) {
    StepTarget t;
    // Fields are tried first, so a name known to both lookups means the field. `out` is left
    // untouched when neither knows it.
    if (FindInputField(name, t.field)) {
        out = t;
        return true;
    }
    if (FindLimit(name, t.limit)) {
        t.is_limit = true;
        out = t;
        return true;
    }
    return false;
}

std::string_view StepTargetName(const StepTarget& t) { return t.is_limit ? Info(t.limit).name : Info(t.field).name; }

std::string_view StepTargetUnit(const StepTarget& t) { return t.is_limit ? Info(t.limit).unit : Info(t.field).unit; }

std::string StepRequestProblem(const StepRequest& r) {
    if (r.count < kMinStepCount || r.count > kMaxStepCount) {
        std::string text = "the number of steps must be ";
        text += FormatInt(kMinStepCount, 0);
        text += " to ";
        text += FormatInt(kMaxStepCount, 0);
        return text;
    }
    // Must precede the sign check: a NaN compares false with `<= 0` and would pass it.
    if (!std::isfinite(r.from) || !std::isfinite(r.to)) return "the ends of a step must be finite numbers";
    if (r.log && (r.from <= 0 || r.to <= 0)) return "a logarithmic step needs both ends above 0";
    return {};
}

std::vector<double> StepValues(const StepRequest& r) {
    const int n = r.count;
    std::vector<double> values(static_cast<std::size_t>(n));
    // A double, so that i / last is not an integer division; at least 2 steps keep it above 0.
    const double last = n - 1;
    for (int i = 0; i < n; ++i) {
        const double t = i / last;
        // From 10 to 1000 in 3 steps, t is 0, 0.5 and 1: the log form gives 10, 100, 1000, the
        // linear one 10, 505, 1000.
        values[static_cast<std::size_t>(i)] =
            r.log ? r.from * std::pow(r.to / r.from, t) : r.from + (r.to - r.from) * t;
    }
    // The ends exactly as typed, whatever the rounding between them.
    values.front() = r.from;
    values.back() = r.to;
    return values;
}

}  // namespace korvanel
