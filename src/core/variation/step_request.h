#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/model/limits.h"
#include "core/model/parameter_set.h"

// One value of the design stepped from one end to the other, to see how the
// curves move with it: any input field (the input level too) or a limit.
namespace korvanel {

// The value a step moves: an input field, or a limit when `is_limit`.
struct StepTarget {
    bool is_limit = false;
    InputField field = InputField::Vbx;
    Limit limit = Limit::Xmax;
};

inline constexpr int kMinStepCount = 2;
inline constexpr int kMaxStepCount = 50;

struct StepRequest {
    StepTarget target;
    // The ends, in the value's display unit (the field's unit beside it, the limit's own).
    double from = 0;
    double to = 0;
    int count = kMinStepCount;  // kMinStepCount .. kMaxStepCount steps, both ends included
    bool log = false;           // evenly spaced in log(value): both ends above 0
};

// The field (as the parameter file names it, "InputLevel" too) or the limit named `name`.
bool FindStepTarget(std::string_view name, StepTarget& out);
std::string_view StepTargetName(const StepTarget& t);
std::string_view StepTargetUnit(const StepTarget& t);

// Why the request cannot be stepped, in one line; empty when it can.
std::string StepRequestProblem(const StepRequest& r);

// The request's values in display units, the first exactly `from` and the last
// exactly `to`. Only for a request without a problem.
std::vector<double> StepValues(const StepRequest& r);

}  // namespace korvanel
