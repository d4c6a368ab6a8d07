#include "core/variation/step_family.h"

#include "core/headroom/headroom_curves.h"
#include "core/model/derived_elements.h"
#include "core/model/sweep.h"
#include "core/text/number_text.h"

namespace korvanel {

void ApplyStepValue(const StepTarget& target, double shown, ParameterSet& p, Limits& limits) {
    if (target.is_limit) {
        limits[target.limit] = shown;
        return;
    }
    p.Input(target.field) = Info(target.field).conversion.ToStored(shown);
    // A Bl of 0 would divide by zero in the derived elements; the field takes 1 in its place.
    if (target.field == InputField::Bl && shown == 0) p.Bl = 1;
    RefreshDerived(p);
}

std::string StepLabel(const StepTarget& target, double shown) {
    std::string text(StepTargetName(target));
    text += ' ';
    text += FormatShortest(shown);
    const std::string_view unit = StepTargetUnit(target);
    if (!unit.empty()) {
        text += ' ';
        text += unit;
    }
    return text;
}

bool ComputeStepFamily(const StepRequest& request, const ParameterSet& p, const Limits& limits,
                       const SweepSettings& settings, TaskRunner& runner, StepFamily& out, std::string& error,
                       const std::function<void(std::size_t, std::size_t)>& progress,
                       const std::function<bool()>& cancel) {
    if (std::string problem = StepRequestProblem(request); !problem.empty()) {
        error = std::move(problem);
        return false;
    }
    out.target = request.target;
    out.values = StepValues(request);
    out.settings = settings;
    out.steps.resize(out.values.size());
    // One sweeper per worker: its grid is working memory, the same for every
    // step, so which worker sweeps which step changes nothing. The kernel is
    // chosen once, here, on the design itself (its curves are overwritten by
    // the first step's), so that the workers do not each time the kernels.
    Sweeper chooser;
    if (!out.steps.empty()) chooser.Sweep(p, settings, out.steps[0]);
    std::vector<Sweeper> sweepers(runner.ThreadCount(), chooser);
    const bool complete = runner.RunIndexedInSlots(
        out.values.size(),
        [&](std::size_t i, std::size_t slot) {
            ParameterSet step = p;
            Limits step_limits = limits;
            ApplyStepValue(request.target, out.values[i], step, step_limits);
            Sweeper& sweeper = sweepers[slot];
            sweeper.Sweep(step, settings, out.steps[i]);
            ComputeExtraCurves(step, settings, step_limits, sweeper.Frequencies(), out.steps[i]);
        },
        progress, cancel);
    if (!complete) error = "cancelled";
    return complete;
}

}  // namespace korvanel
