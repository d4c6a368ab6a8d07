#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "core/model/curve_store.h"
#include "core/model/frequency_range.h"
#include "core/model/limits.h"
#include "core/model/parameter_set.h"
#include "core/variation/step_request.h"
#include "core/variation/task_runner.h"

// The design's curves once per value of a step: the family the graph draws
// under the live curves and the exports write column by column.
namespace korvanel {

struct StepFamily {
    StepTarget target;
    std::vector<double> values;     // display units, one per step
    std::vector<CurveStore> steps;  // the twelve and the extra curves of each step
    SweepSettings settings{};       // the range and switches every step was swept with
};

// The design `p` (its derived elements in step with its inputs, as the form
// keeps them) and `limits` with the stepped value set to each of the request's
// values, swept with `settings`, extra curves included. A field's value is
// stored as the field would store it typed, and the derived elements follow.
// The steps run on `runner`, one index each, every step writing only its own
// curves: the family is the same bit for bit on any number of workers.
// `progress(done, count)` and `cancel` go to the runner (TaskRunner::RunIndexed).
// False with a one-line reason when the request has a problem or the run was
// cancelled (the family then incomplete).
bool ComputeStepFamily(const StepRequest& request, const ParameterSet& p, const Limits& limits,
                       const SweepSettings& settings, TaskRunner& runner, StepFamily& out, std::string& error,
                       const std::function<void(std::size_t, std::size_t)>& progress = {},
                       const std::function<bool()>& cancel = {});

// The design with the stepped value set to `shown` (display units), and the limits likewise.
void ApplyStepValue(const StepTarget& target, double shown, ParameterSet& p, Limits& limits);

// "Vbx 30 dm3": the step's value as the readout and the exports name it.
std::string StepLabel(const StepTarget& target, double shown);

}  // namespace korvanel
